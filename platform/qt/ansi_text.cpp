/*
 * Converts text between the programs' Windows-1252 bytes, UTF-8 and Qt's QString. Bytes are
 * decoded one per character through cp1252_to_unicode. QStrings are encoded back through
 * unicode_to_cp1252, with '?' for any character it cannot hold, and the same test drives
 * unheld_characters and first_unheld_character. Line ends are turned into LF on the bytes before
 * decoding. Titles and menu items get their control characters replaced by spaces. Paths go
 * through name_to_utf8 one way and QFile::encodeName the other.
 */
#include "platform/qt/ansi_text.h"

#include "platform/text/codepage.h"

#include <QByteArray>
#include <QFile>
#include <QList>

namespace plat {

QString to_qstring(std::string_view ansi)
{
    QString out;
    // Each byte becomes exactly one UTF-16 unit, so the final size is known in advance.
    out.reserve(static_cast<qsizetype>(ansi.size()));
    for (char c : ansi)
        out.append(QChar(static_cast<char16_t>(cp1252_to_unicode(static_cast<unsigned char>(c)))));
    return out;
}

namespace {

// CR LF, a lone CR and a lone LF each end a line (Qt breaks lines only on LF).
std::string lf_lines(std::string_view text)
{
    std::string lines;
    lines.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // For a, CR, LF, b, CR, c the result is a, LF, b, LF, c: a CR just before an LF is
        // dropped, and any other CR becomes LF.
        if (text[i] != '\r')
            lines += text[i];
        else if (i + 1 >= text.size() || text[i + 1] != '\n')
            lines += '\n';
    }
    return lines;
}

}  // namespace

// Line ends are fixed on the bytes, before decoding.
QString to_qstring_lines(std::string_view ansi) { return to_qstring(lf_lines(ansi)); }

QString utf8_to_qstring_lines(std::string_view utf8)
{
    const std::string lines = lf_lines(utf8);
    return QString::fromUtf8(lines.data(), static_cast<qsizetype>(lines.size()));
}

QString to_qstring(const ScreenText& text)
{
    return QString::fromUtf8(text.utf8().data(), static_cast<qsizetype>(text.utf8().size()));
}

QString to_qstring_lines(const ScreenText& text) { return utf8_to_qstring_lines(text.utf8()); }

namespace {

QString without_controls(QString text)
{
    // Control characters are single UTF-16 units, so replacing unit by unit never splits a
    // surrogate pair.
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return text;
}

}  // namespace

QString title_to_qstring(const ScreenText& text) { return without_controls(to_qstring(text)); }

QString title_to_qstring(std::string_view ansi) { return without_controls(to_qstring(ansi)); }

std::string from_qstring(const QString& text)
{
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    // toUcs4 joins surrogate pairs, so a character outside the Basic Multilingual Plane becomes
    // one '?', not two.
    for (char32_t cp : text.toUcs4()) {
        unsigned char b;
        // b is read only when the conversion succeeded.
        out += unicode_to_cp1252(cp, b) ? static_cast<char>(b) : '?';
    }
    return out;
}

namespace {

bool held(char32_t code_point)
{
    unsigned char byte = 0;
    return unicode_to_cp1252(code_point, byte);
}

}  // namespace

QString unheld_characters(const QString& text)
{
    QList<char32_t> seen;
    // seen is searched linearly and keeps the order of first appearance.
    for (char32_t cp : text.toUcs4())
        if (!held(cp) && !seen.contains(cp))
            seen.append(cp);
    return QString::fromUcs4(seen.constData(), seen.size());
}

qsizetype first_unheld_character(const QString& text)
{
    for (qsizetype i = 0; i < text.size();) {
        // A high surrogate followed by a low one is read as one code point; a lone surrogate is
        // tested as itself.
        const char32_t cp = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
                                ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                                : text.at(i).unicode();
        // The index returned is that of the character's first UTF-16 unit.
        if (!held(cp))
            return i;
        i += QChar::requiresSurrogates(cp) ? 2 : 1;
    }
    return -1;
}

QString path_to_qstring(std::string_view path)
{
    // The same rule as every text for the screen that names a file (and as Qt's own decoding of names).
    const std::string utf8 = name_to_utf8(path);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString menu_item_text(const QString& text)
{
    QString item = without_controls(text);
    // Control characters are replaced first, then each '&' is doubled so Qt shows it as itself.
    return item.replace(QLatin1Char('&'), QLatin1String("&&"));
}

std::string path_from_qstring(const QString& path)
{
    // QFile::encodeName gives Qt's byte encoding for file names, the reverse of its own decoding.
    const QByteArray bytes = QFile::encodeName(path);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace plat
