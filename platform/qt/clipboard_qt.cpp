#include "platform/qt/clipboard_qt.h"

#include "platform/clipboard/clipboard.h"
#include "platform/qt/ansi_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace plat {

namespace {

const QString kRtfMime = QStringLiteral("text/rtf");

std::string crlf(const std::string& lf_text)
{
    std::string out;
    for (size_t i = 0; i < lf_text.size(); ++i) {
        if (lf_text[i] == '\n' && (i == 0 || lf_text[i - 1] != '\r'))
            out += '\r';
        out += lf_text[i];
    }
    return out;
}

class QtClipboard : public ClipboardBackend {
public:
    void load(ClipboardContents& contents) override
    {
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        if (!mime)
            return;
        contents.clear();
        if (mime->hasText()) {
            const QString text = mime->text();
            contents[CF_TEXT] = crlf(from_qstring(text));
            contents[CF_UNICODETEXT] = crlf(text.toStdString());
        }
        if (mime->hasFormat(kRtfMime)) {
            QByteArray rtf = mime->data(kRtfMime);
            contents[register_clipboard_format(kRichTextFormatName)] = std::string(rtf.constData(), rtf.size());
        }
    }

    void publish(const ClipboardContents& contents) override
    {
        auto* mime = new QMimeData;
        // The system's text where it was placed (it holds what Windows-1252 cannot), else the Windows-1252 one.
        // Text placed with its terminator ends at the first NUL, as a C string would.
        if (auto it = contents.find(CF_UNICODETEXT); it != contents.end()) {
            const std::string text = it->second.substr(0, it->second.find('\0'));
            mime->setText(QString::fromStdString(text));
        } else if (auto it = contents.find(CF_TEXT); it != contents.end()) {
            mime->setText(to_qstring(it->second.substr(0, it->second.find('\0'))));
        }
        if (auto it = contents.find(register_clipboard_format(kRichTextFormatName)); it != contents.end())
            mime->setData(kRtfMime, QByteArray(it->second.data(), static_cast<qsizetype>(it->second.size())));
        // Our own change is announced by the session's close; the system's echo of it is not another one.
        publishing_ = true;
        QGuiApplication::clipboard()->setMimeData(mime);
        publishing_ = false;
    }

    std::optional<SystemClipboard> take_whole() override
    {
        SystemClipboard formats;
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        if (!mime)
            return formats;
        // Another program's formats are asked of it one by one; one that gives nothing (a type Qt lists for its
        // own use, an owner that no longer answers) has nothing to put back. The X selection's own words
        // (TARGETS, TIMESTAMP, MULTIPLE), which Qt lists beside the MIME types, belong to whoever owns it.
        for (const QString& type : mime->formats()) {
            if (!type.contains(u'/'))
                continue;
            const QByteArray bytes = mime->data(type);
            if (!bytes.isEmpty())
                formats.emplace_back(type.toStdString(), std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
        }
        return formats;
    }

    void put_whole(const SystemClipboard& formats) override
    {
        publishing_ = true;
        if (formats.empty()) {
            QGuiApplication::clipboard()->clear();
        }
        else {
            auto* mime = new QMimeData;
            for (const auto& [type, bytes] : formats)
                mime->setData(QString::fromStdString(type), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
            QGuiApplication::clipboard()->setMimeData(mime);
        }
        publishing_ = false;
    }

    void watch()
    {
        if (watching_)
            return;
        watching_ = true;
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [this] {
            if (!publishing_)
                notify_clipboard_changed();
        });
    }

private:
    bool publishing_ = false;
    bool watching_ = false;
};

}  // namespace

void install_qt_clipboard()
{
    static QtClipboard backend;
    set_clipboard_backend(&backend);
    backend.watch();
}

}  // namespace plat
