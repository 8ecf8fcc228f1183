// The vCard reader over cards of the three versions as address books write them.
#include "importer/documents/vcard.h"

#include <gtest/gtest.h>

namespace qxtest {
namespace {

using namespace qx::imp;

// "first|middle|last|street|city|postal" plus " group" for a group card.
std::string summary(const VCardContact& c)
{
    // An empty field still adds its separator, so every summary has exactly five bars and a
    // missing middle name shows as "||" instead of shifting the later fields left.
    return c.first_name + "|" + c.middle_name + "|" + c.last_name + "|" + c.street + "|" + c.city + "|" +
           c.postal_code + (c.group ? " group" : "");
}

// Reads every card in the bytes and keeps one summary per card, in the order Read_VCards returns
// them. One vector comparison then checks both how many cards there are and what each holds.
std::vector<std::string> read(const std::string& bytes)
{
    std::vector<std::string> out;
    for (const auto& card : Read_VCards(bytes))
        out.push_back(summary(card));
    return out;
}

// Each version's own rules are checked here: folding and backslash escapes in 3.0,
// quoted-printable and CHARSET in 2.1, and PREF in 4.0. Every expected string is in the reader's
// single-byte output, byte for byte.
TEST(VCardTest, CardsOfEachVersion)
{
    // The expected summaries are listed in card order, so an extra, missing or reordered card
    // fails the comparison.
    const struct {
        const char* name;
        // In the first case the folded line "Bos\r\n ton" joins into "Boston", and the 3.0 escape
        // "\\n" becomes "\r\n" inside the street. N gives last Smith, first John and middle
        // Quincy. The title and suffix are not in the summary, and neither are the ADR region MA
        // or the country USA.
        std::string bytes;
        // In the preferred-address case, the 4.0 card takes PREF=1 over PREF=2 and over the
        // unmarked home address. The 3.0 card takes the address whose TYPE list holds PREF. The
        // 2.1 card marks none, so its first ADR wins.
        std::vector<std::string> cards;
    } cases[] = {
        {"3.0 with escapes and folding",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;John;Quincy;Dr.;Jr.\r\nFN:Dr. John Quincy Smith Jr.\r\n"
         "ADR;TYPE=work:;;1 Main St\\nSuite 5;Bos\r\n ton;MA;02100;USA\r\nEND:VCARD\r\n",
         {"John|Quincy|Smith|1 Main St\r\nSuite 5|Boston|02100"}},
        {"escaped separators stay in their field",
         "BEGIN:VCARD\nVERSION:3.0\nN:O\\;Brien;Ann\\, Marie;;;\nADR:;;Flat 2\\, 5 Hill Rd;York;;YO1;\nEND:VCARD\n",
         {"Ann, Marie||O;Brien|Flat 2, 5 Hill Rd|York|YO1"}},
        {"2.1 quoted-printable in Windows-1252 with a soft break",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=Windows-1252;ENCODING=QUOTED-PRINTABLE:M=FCller;J=F6rg\r\n"
         "ADR;HOME;ENCODING=QUOTED-PRINTABLE:;;Hauptstra=DFe 1=0D=0A=\r\nHinterhaus;K=F6ln;;50667\r\nEND:VCARD\r\n",
         {"J\xF6rg||M\xFCller|Hauptstra\xDF" "e 1\r\nHinterhaus|K\xF6ln|50667"}},
        {"2.1 bare QUOTED-PRINTABLE and UTF-8 charset",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;QUOTED-PRINTABLE:Ren=C3=A9;Zo=C3=AB\r\nEND:VCARD\r\n",
         {"Zo\xEB||Ren\xE9|||"}},
        {"UTF-8 without a charset, and a character the code page lacks",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nN:\xC3\x85ngstr\xC3\xB6m;\xE5\xA4\xAA\xE9\x83\x8E;;;\r\nEND:VCARD\r\n",
         {"??||\xC5ngstr\xF6m|||"}},
        {"bytes that are not UTF-8 stay as they are",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN:M\xFCller;Ren\xE9\r\nEND:VCARD\r\n", {"Ren\xE9||M\xFCller|||"}},
        {"the preferred address, else the first",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nN:A;B;;;\r\nADR;TYPE=home:;;1 First;Town;;111;\r\n"
         "ADR;PREF=1:;;2 Second;City;;222;\r\nADR;PREF=2:;;3 Third;Ville;;333;\r\nEND:VCARD\r\n"
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:C;D;;;\r\nADR;TYPE=home:;;1 First;Town;;111;\r\n"
         "ADR;TYPE=work,PREF:;;2 Second;City;;222;\r\nEND:VCARD\r\n"
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN:E;F\r\nADR;WORK:;;1 First;Town;;111\r\nADR;HOME:;;2 Second;City;;222\r\n"
         "END:VCARD\r\n",
         {"B||A|2 Second|City|222", "D||C|2 Second|City|222", "F||E|1 First|Town|111"}},
        {"groups and distribution lists",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:group\r\nFN:Team\r\nMEMBER:urn:uuid:1\r\nEND:VCARD\r\n"
         "BEGIN:VCARD\r\nVERSION:3.0\r\nX-ADDRESSBOOKSERVER-KIND:group\r\nN:Club;;;;\r\nEND:VCARD\r\n",
         {"Team||||| group", "||Club||| group"}},
        {"without N the formatted name stands in",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Anna Maria B. Clark\r\nEND:VCARD\r\n"
         "BEGIN:VCARD\r\nVERSION:4.0\r\nN:;;;;\r\nFN:Cher\r\nEND:VCARD\r\n",
         {"Anna|Maria B.|Clark|||", "Cher|||||"}},
        {"names and parameters in any case, grouped properties",
         "begin:vcard\r\nversion:3.0\r\nitem1.n:Doe;Jane;;;\r\nitem2.Adr;type=\"home,pref\":;;5 Lane;Leeds;;LS1;\r\n"
         "End:VCard\r\n",
         {"Jane||Doe|5 Lane|Leeds|LS1"}},
    };
    for (const auto& c : cases) {
        // All cases share one EXPECT, so the trace names the case that failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(c.bytes), c.cards);
    }
}

// Damaged input never throws away a card that has begun. Each case keeps what was read before the
// damage, or gives nothing when no card began.
TEST(VCardTest, BrokenInputKeepsWhatItHas)
{
    const struct {
        const char* name;
        // A card cut off mid-line still yields its fields, with the unfinished ADR street taken as
        // "1 Main". The lines before BEGIN and after END, and the line without a colon, add
        // nothing.
        std::string bytes;
        // The AGENT card nested inside is skipped, so its N does not replace Boss and the ADR
        // after it still counts. "=4" at the end is too short to be an escape and stays as text.
        // The decoded =00 and =09 become spaces.
        std::vector<std::string> cards;
    } cases[] = {
        {"a card cut off", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;John;;;\r\nADR:;;1 Main", {"John||Smith|1 Main||"}},
        {"lines outside cards and lines without a colon",
         "junk\r\nN:Outside;Card\r\nBEGIN:VCARD\r\nno colon here\r\nN:In;Side\r\nEND:VCARD\r\ntrailer",
         {"Side||In|||"}},
        {"an embedded card is passed over",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Boss;Big\r\nAGENT:\r\nBEGIN:VCARD\r\nN:Agent;Secret\r\nEND:VCARD\r\n"
         "ADR:;;9 Road;Hull;;HU1\r\nEND:VCARD\r\n",
         {"Big||Boss|9 Road|Hull|HU1"}},
        {"a structured value with too few fields", "BEGIN:VCARD\r\nN:Solo\r\nADR:;;Street\r\nEND:VCARD\r\n",
         {"||Solo|Street||"}},
        {"a lone quoted-printable escape at the end", "BEGIN:VCARD\r\nN;QUOTED-PRINTABLE:A=4\r\nEND:VCARD\r\n",
         {"||A=4|||"}},
        {"control characters a value decodes to are spaces",
         "BEGIN:VCARD\r\nN;ENCODING=QUOTED-PRINTABLE:Nul=00Name;Tab=09Name\r\nEND:VCARD\r\n",
         {"Tab Name||Nul Name|||"}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases) {
        // As above, the trace labels whichever case fails.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(c.bytes), c.cards);
    }
}

}  // namespace
}  // namespace qxtest
