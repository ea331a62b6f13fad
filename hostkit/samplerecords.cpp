// The sample project's streams, documents and lookup lists.
#include "hostkit/sampleplant.h"

namespace hostkit::sample {

namespace {

// Frames the body and adds a title block at the lower right. The three-argument arg() fills all
// places in one pass, so a '%' followed by a digit in the body is not taken for a place. The texts
// go in unescaped: an '&' or '<' in a title must already be written as an entity.
QString drawing(const QString &number, const QString &title, const QString &body)
{
    return QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"840\" height=\"594\" viewBox=\"0 0 840 594\">\n"
               "  <rect x=\"10\" y=\"10\" width=\"820\" height=\"574\" fill=\"white\" stroke=\"black\" stroke-width=\"2\"/>\n"
               "%3"
               "  <rect x=\"560\" y=\"514\" width=\"270\" height=\"70\" fill=\"none\" stroke=\"black\"/>\n"
               "  <text x=\"570\" y=\"540\" font-family=\"sans-serif\" font-size=\"16\">%1</text>\n"
               "  <text x=\"570\" y=\"566\" font-family=\"sans-serif\" font-size=\"12\">%2</text>\n"
               "</svg>\n")
        .arg(number, title, body);
}

// x and y are the top left corner of an 80 by 120 box, with the tag 20 below its lower edge. V-101
// at (80, 200) reaches to x 160 and y 320, and its tag starts at (90, 340).
QString equipmentSymbol(int x, int y, const QString &tag)
{
    return QStringLiteral(
               "  <rect x=\"%1\" y=\"%2\" width=\"80\" height=\"120\" rx=\"30\" fill=\"none\" stroke=\"black\"/>\n"
               "  <text x=\"%3\" y=\"%4\" font-family=\"sans-serif\" font-size=\"12\">%5</text>\n")
        .arg(x)
        .arg(y)
        .arg(x + 10)
        .arg(y + 140)
        .arg(tag);
}

// The number starts 30 left of the midpoint and 6 above the higher end. From (160, 300) to (300,
// 320) that is x = 460 / 2 - 30 = 200 and y = 300 - 6 = 294. On a steep line it therefore sits
// level with the upper end, not beside the middle.
QString line(int x1, int y1, int x2, int y2, const QString &number)
{
    return QStringLiteral("  <line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"black\"/>\n"
                          "  <text x=\"%5\" y=\"%6\" font-family=\"sans-serif\" font-size=\"10\">%7</text>\n")
        .arg(x1)
        .arg(y1)
        .arg(x2)
        .arg(y2)
        .arg((x1 + x2) / 2 - 30)
        .arg(qMin(y1, y2) - 6)
        .arg(number);
}

} // namespace

// Each mode needs all fifteen values, since writeData() binds them by position and adds the
// project id after them; an unused one is left empty and becomes NULL. The flows are meant to
// agree: S103N has 29500 liquid and 2500 vapour for 32000 in all, and S104N with S105N gives 26800
// + 5200 = 32000 again. Mode symbols become keytags, so they must be unique too.
QList<Stream> streams()
{
    // OPER_MODE, MODE_DESC, FLUID_CODE, FLUID_DESC, FLOW_NORM, OPER_PRESS, OPER_TEMP, FLUID_PHAS,
    // FLOW_LIQ, DENS_LIQ, VISC_LIQ, FLOW_VAP, DENS_VAP, VISC_VAP, MW_VAP
    return {
        {"S101",
         "S-101",
         "Feed to surge vessel",
         {{"S101N",
           {"Normal", "Normal operation", "HC", "Light naphtha", "32000", "6.5", "45", "L", "32000", "690", "0.45", "",
            "", "", ""}},
          {"S101M",
           {"Max", "Maximum throughput", "HC", "Light naphtha", "38000", "6.8", "45", "L", "38000", "690", "0.45", "",
            "", "", ""}},
          {"S101S",
           {"Startup", "Start-up on recycle", "HC", "Light naphtha", "12000", "4.0", "20", "L", "12000", "705", "0.55",
            "", "", "", ""}}}},
        {"S102",
         "S-102",
         "Feed pump discharge",
         {{"S102N",
           {"Normal", "Normal operation", "HC", "Light naphtha", "32000", "14.5", "46", "L", "32000", "689", "0.45", "",
            "", "", ""}},
          {"S102M",
           {"Max", "Maximum throughput", "HC", "Light naphtha", "38000", "14.0", "46", "L", "38000", "689", "0.45", "",
            "", "", ""}}}},
        {"S103",
         "S-103",
         "Stabilizer feed",
         {{"S103N",
           {"Normal", "Normal operation", "HC", "Light naphtha", "32000", "13.8", "120", "V/L", "29500", "615", "0.28",
            "2500", "21.4", "0.009", "58"}},
          {"S103T",
           {"Turndown", "Turndown, 50 %", "HC", "Light naphtha", "16000", "13.9", "118", "V/L", "14900", "617", "0.28",
            "1100", "21.6", "0.009", "58"}}}},
        {"S104",
         "S-104",
         "Stabilized bottoms",
         {{"S104N",
           {"Normal", "Normal operation", "HC", "Stabilized naphtha", "26800", "3.2", "160", "L", "26800", "640",
            "0.31", "", "", "", ""}},
          {"S104M",
           {"Max", "Maximum throughput", "HC", "Stabilized naphtha", "31800", "3.4", "162", "L", "31800", "638", "0.30",
            "", "", "", ""}}}},
        {"S105",
         "S-105",
         "Stabilizer overhead",
         {{"S105N",
           {"Normal", "Normal operation", "LPG", "Overhead vapour", "5200", "3.0", "65", "V", "", "", "", "5200", "8.2",
            "0.011", "52"}},
          {"S105T",
           {"Turndown", "Turndown, 50 %", "LPG", "Overhead vapour", "2500", "3.0", "63", "V", "", "", "", "2500", "8.3",
            "0.011", "52"}}}},
    };
}

// writeData() registers each entry, and createSampleProject() writes those with content into docs/
// under their file name. Ids must be unique, as DOC_ID is the primary key, and file names too, or
// a later document would overwrite an earlier one.
QList<Document> documents()
{
    // Line ends are worked out by hand from the boxes. P-101A at (300, 260) covers x 300 to 380,
    // so one line ends at x 300 and the next starts at x 380. Moving a symbol means moving its
    // lines.
    const QString pid1 = equipmentSymbol(80, 200, "V-101") + equipmentSymbol(300, 260, "P-101A")
                         + equipmentSymbol(420, 260, "P-101B") + equipmentSymbol(640, 160, "E-101")
                         + line(160, 300, 300, 320, "4-P-1001-CS1") + line(380, 320, 640, 220, "3-P-1002-CS3");
    // 2-P-1004-SS1 is drawn twice because M-101 sits in it: one piece ends at the left edge of its
    // box, x 360, the other leaves at the right edge, x 440.
    const QString pid2 = equipmentSymbol(120, 120, "T-101") + equipmentSymbol(360, 100, "D-101")
                         + equipmentSymbol(360, 320, "M-101") + equipmentSymbol(620, 300, "TK-101")
                         + line(200, 140, 360, 140, "3-P-1005-CS1") + line(200, 220, 360, 380, "2-P-1004-SS1")
                         + line(440, 380, 620, 360, "2-P-1004-SS1");
    return {
        {"D0001", "PID-001", "P&ID Feed and Pumping", "DWG", "pid-001.svg", "PID", "docs",
         drawing("PID-001", "Feed and pumping", pid1)},
        {"D0002", "PID-002", "P&ID Stabilizer and Storage", "DWG", "pid-002.svg", "PID", "docs",
         drawing("PID-002", "Stabilizer and storage", pid2)},
        {"D0003", "DS-P-101", "Feed pump datasheet", "DS", "ds-p-101.txt", "DOCS", "docs",
         "FEED PUMP DATASHEET  P-101A/B\n\nService: feed to exchanger E-101\nRated flow: 45 m3/h\n"
         "Differential head: 110 m\nDriver: electric motor PM-101A/B, 37 kW\nCasing: carbon steel\n"},
        {"D0004", "DS-V-101", "Feed surge vessel datasheet", "DS", "ds-v-101.txt", "DOCS", "docs",
         "VESSEL DATASHEET  V-101\n\nService: feed surge\nDiameter: 1800 mm, length T/T: 4500 mm\n"
         "Design pressure: 10 barg, design temperature: 80 C\nRelief: PSV-101 set at 9.5 barg\n"},
        {"D0005", "SPEC-PIP", "Piping class standard", "SPEC", "piping-spec.txt", "DOCS", "docs",
         "PIPING CLASSES\n\nCS1  carbon steel, class 150\nCS3  carbon steel, class 300\n"
         "SS1  stainless steel 316L, class 150\nSS3  stainless steel 316L, class 300\n"
         "LT1  low-temperature carbon steel, class 150\n"},
        // Kept in the vendor archive, which this installation cannot reach.
        {"D0006", "MAN-P-101", "Feed pump vendor manual", "MAN", "p101-manual.pdf", "DOCS", "\\\\archive\\vendor", ""},
        {"D0007", "CALC-PSV-101", "PSV-101 sizing calculation", "CALC", "calc-psv-101.txt", "DOCS", "docs",
         "RELIEF VALVE SIZING  PSV-101\n\nGoverning case: blocked outlet\nRelief load: 38000 kg/h liquid\n"
         "Set pressure: 9.5 barg, 10 % overpressure\nSelected orifice: J\n"},
        {"D0008", "DS-E-101", "Feed/bottoms exchanger datasheet", "DS", "ds-e-101.txt", "DOCS", "docs",
         "EXCHANGER DATASHEET  E-101\n\nType: BEM\nSurface: 85 m2\nService coefficient: 450 W/m2K\n"
         "Tube side: feed, shell side: stabilizer bottoms\n"},
    };
}

// The first part is an item symbol, not a tag number: "P101A", not "P-101A". A symbol that is not
// in the plant stops the whole project from being written. Links are many to many, and P101A also
// points to D0006, which is registered without a file being written for it.
QList<QPair<QString, QString>> documentLinks()
{
    return {{"P101A", "D0001"},  {"P101A", "D0003"},  {"P101A", "D0006"}, {"P101B", "D0001"},  {"P101B", "D0003"},
            {"PM101A", "D0003"}, {"V101", "D0001"},   {"V101", "D0004"},  {"E101", "D0008"},   {"E101", "D0001"},
            {"PSV101", "D0007"}, {"PSV101", "D0004"}, {"L1001", "D0001"}, {"L1001", "D0005"},  {"FV101", "D0001"},
            {"FT101", "D0001"},  {"T101", "D0002"},   {"TK101", "D0002"}, {"V101N3", "D0007"}, {"TI001", "D0001"},
            {"SP101", "D0003"}};
}

// The name is the primary key of AREA3D, so a repeated one makes the write fail. Names are text
// even when they are digits, such as "100".
QList<QPair<QString, QString>> areas()
{
    return {{"100", "Feed and pumping"},
            {"200", "Stabilizer and storage"},
            {"300", "Utilities"},
            {"OSBL", "Outside battery limits"}};
}

// Stored without a sequence number, so a reader that needs a fixed order has to sort by name;
// names must be unique here as well.
QList<QPair<QString, QString>> services()
{
    return {{"Process", "Process fluid"},        {"Cooling Water", "Cooling water supply and return"},
            {"LP Steam", "Low-pressure steam"},  {"Nitrogen", "Nitrogen blanketing"},
            {"Flare", "Relief to flare"},        {"Drain", "Closed drain"},
            {"Instrument Air", "Instrument air"}};
}

// Here the order is kept: writeData() numbers the entries from 1, so CS1 gets SEQ 1 and LT1 gets
// 5. The same codes end the line numbers on the drawings, as in 4-P-1001-CS1, and are listed in
// the text of D0005, so a change belongs in all three places.
QList<QPair<QString, QString>> pipingSpecs()
{
    return {{"CS1", "Carbon steel, class 150"},
            {"CS3", "Carbon steel, class 300"},
            {"SS1", "Stainless steel 316L, class 150"},
            {"SS3", "Stainless steel 316L, class 300"},
            {"LT1", "Low-temperature carbon steel, class 150"}};
}

} // namespace hostkit::sample
