// The sample plant: a feed section (surge vessel, pumps with motors, exchanger), a stabilizer column with
// its reflux drum, a bottoms mixer and a product tank, the lines between them, and a flow loop.
#include "hostkit/sampleplant.h"

#include <tuple>

namespace hostkit::sample {

namespace {

using Fields = QList<QPair<QString, QString>>;

// Filled by position, and every member is text, so two swapped values still compile. Text also
// leaves room for entries such as "ATM" or "CS/SS" where others hold a number or one material.
struct Equip {
    QString desc, serv, area, matl, opp, opt, ins, reqno, dwg, manufact, model;
};

// The fields every equipment dialog shows, with the dialog's own pair between Edwgpipe and Manufact.
Fields equipment(const Equip &e, const Fields &pair = {})
{
    // Nine shared fields come first, then the pair, then the last two. Equipment with a pair
    // therefore gets 13 fields, and equipment without one gets 11.
    Fields f{{"Edesc", e.desc}, {"Eserv", e.serv}, {"Earea", e.area},   {"Ematl", e.matl},  {"Eopp", e.opp},
             {"Eopt", e.opt},   {"Eins", e.ins},   {"Ereqno", e.reqno}, {"Edwgpipe", e.dwg}};
    f += pair;
    f += Fields{{"Manufact", e.manufact}, {"Model", e.model}};
    return f;
}

// Builds the item's symbol and tag from its equipment: "V101", "V-101" and "N2" give symbol V101N2
// and tag V-101-N2. links() spells out the same symbols by hand, so a renamed nozzle has to be
// changed there too. Line and run stay empty for a nozzle that no line of the plant reaches.
Item nozzle(const QString &equip, const QString &equipTag, const QString &equipDesc, const QString &area,
            const QString &no, const QString &desc, const QString &dir, const QString &size, const QString &line,
            const QString &run, const QString &spec = QStringLiteral("CS1"),
            const QString &cls = QStringLiteral("150#"))
{
    // The direction fills both Ndirect and Pdirect, and the class both Nclass and Pclass, so the
    // nozzle and the pipe side of the item cannot disagree.
    return {equip + no,
            "QM_PID_NOZZLE",
            equipTag + "-" + no,
            equipTag + " nozzle " + no + ", " + desc.toLower(),
            equip,
            "NEW",
            {{"Noztag", no},
             {"Ndesc", desc},
             {"Ndirect", dir},
             {"Nmatl", "CS"},
             {"Pdirect", dir},
             {"Nclass", cls},
             {"#Etag", equipTag},
             {"#Edesc", equipDesc},
             {"#Earea", area},
             {"Run_name", run},
             {"Ltag", line},
             {"Psz", size},
             {"Pspec", spec},
             {"Pclass", cls},
             {"Pserv", "Process"}}};
}

// The values of one run, which may depart from those of its line: run R2 of the 4" line L1001 is
// 3".
struct RunData {
    QString name, size, cls, spec, area, opp, opt, flow;
};

// The nominal values of a whole line. They are kept apart from RunData so that the line's own item
// and all its runs can be filled from one constant.
struct LineData {
    QString serv, size, opp, spec, opt, testp, matl, ins, trc;
};

// Used for the line's item and again by run(), so a line and its runs carry the same nominal
// values. The order of the members matters to the constants below, which are filled by position.
Fields lineFields(const LineData &l)
{
    return {{"Pserv", l.serv},   {"Psz_nom", l.size}, {"Popp_nom", l.opp}, {"Pspec_nom", l.spec}, {"Popt_nom", l.opt},
            {"Ptestp", l.testp}, {"Pmatl", l.matl},   {"Pins", l.ins},     {"Ptrc", l.trc}};
}

// Symbol and tag both come from the line and the run name: L1001 with R1 gives symbol L1001R1 and
// tag 4-P-1001-CS1/R1, the form tagTypes() sets for a pipe run. The line's symbol is also passed
// on as the owner, as nozzle() does with its equipment.
Item run(const QString &line, const QString &lineTag, const LineData &l, const RunData &r)
{
    Fields f{{"Run_name", r.name}, {"Psz", r.size}, {"Pclass", r.cls}, {"Pspec", r.spec},
             {"Parea", r.area},    {"Popp", r.opp}, {"Popt", r.opt},   {"Pflow", r.flow}};
    // The run's own values and the line's nominal ones sit side by side without a clash, because
    // the keys differ: Psz is the run's size and Psz_nom the line's.
    f += lineFields(l);
    return {line + r.name, "QM_PIPERUN", lineTag + "/" + r.name, "Run " + r.name + " of " + lineTag, line, "NEW", f};
}

// One instrument's place in the loop. What comes before it, what comes after it and what it sits
// on are each given twice, as a readable tag and as "@" with the item's symbol, for instance
// FT-101 and @FT101. The two must be kept in step by hand.
struct Loop {
    QString intag, iinput, outtag, ioutput, ctag, plant, signal, loc;
};

// Empty members still produce their fields, so an instrument at either end of the loop has the
// same set of keys as one in the middle.
Fields loopFields(const Loop &l)
{
    return {{"Intag", l.intag}, {"IINPUT", l.iinput},   {"Outtag", l.outtag},     {"IOUTPUT", l.ioutput},
            {"Ctag", l.ctag},   {"PLANT_KEY", l.plant}, {"Signaltype", l.signal}, {"#Loc_code", l.loc}};
}

// The two feed pump motors differ only in symbol, tag and pump. The pump is named twice, by its
// tag in Etag and by its symbol behind an "@" in EQUIP_ID, so P101A and P-101A must belong to the
// same pump.
Item motor(const QString &symbol, const QString &tag, const QString &pump, const QString &pumpTag)
{
    return {symbol,
            "QM_MOTOR",
            tag,
            "Feed pump motor",
            "",
            "NEW",
            {{"Edesc", "Feed Pump Motor"},
             {"Etag", pumpTag},
             {"EQUIP_ID", "@" + pump},
             {"Earea", "100"},
             {"Eserv", "Process"},
             {"Epow", "37 kW"},
             {"Ematl", "Cast iron"},
             {"Evolt", "400 V"},
             {"Eins", "Class F"},
             {"Eamp", "66"},
             {"Ereqno", "R-E-101"},
             {"Enclass", "TEFC IP55"},
             {"Manufact", "Northfield Motors"},
             {"Model", "NM-225M"}}};
}

// The duty pump and the spare share all data but symbol, tag and description. The description
// serves both as the item's own and as Edesc. Nozzles are not added here; the caller adds them
// after each pump.
Item pump(const QString &symbol, const QString &tag, const QString &desc)
{
    return {symbol,
            "QM_EQPMP",
            tag,
            desc,
            "",
            "NEW",
            equipment(
                {desc, "Process", "100", "CS", "14.5", "45", "None", "R-P-101", "PID-001", "Arden Pumps", "AP-80-250"},
                {{"Eflow", "45 m3/h"}, {"Epow", "30 kW"}})};
}

// Each Ptestp value is 1.5 times Popp_nom, rounded up to a whole number: 6.5 gives 9.75 and so 10,
// 14.5 gives 21.75 and so 22. These constants hold QStrings built at program start, so items()
// must not be called from a static initialiser in another source file, which might run before
// them.
const LineData L1001{"Process", "4\"", "6.5", "CS1", "45", "10", "CS", "None", "None"};
// Size and spec appear again in the line's tag, here 3-P-1002-CS3. That tag is typed out wherever
// it is needed, so a change here also means changing the tag in the nozzles, runs and instruments.
const LineData L1002{"Process", "3\"", "14.5", "CS3", "45", "22", "CS", "None", "None"};
const LineData L1003{"Process", "3\"", "13.8", "CS3", "120", "21", "CS", "Heat cons", "None"};
const LineData L1004{"Process", "2\"", "3.2", "SS1", "160", "5", "SS316L", "Heat cons", "Electric"};
const LineData L1005{"Process", "3\"", "3.0", "CS1", "65", "5", "CS", "None", "None"};

} // namespace

// Holds an entry for every type that items() uses; a new kind of item needs its type added here as
// well. QM_STREAM is the one type listed without an item of its own, and the one entry that sets
// the last value to false.
QList<TagTypeDef> tagTypes()
{
    // P-101A splits into the prefix P, the number 101 and the suffix A; V-101 has the same form
    // with an empty suffix.
    const QString plain = QStringLiteral("{TAG_PREFIX}-{TAG_SEQ#}{TAG_SUFFIX@}");
    // Lines, runs and nozzles have patterns of their own. 3-P-1002-CS3 reads as size 3, service P,
    // number 1002 and spec CS3, and V-101-N2 is the plain form followed by the nozzle number.
    return {
        {"QM_EQDRM", "Drum", plain},
        {"QM_EQUIP", "Equipment", plain},
        {"QM_EQTNK", "Tank", plain},
        {"QM_EQVES", "Vessel", plain},
        {"QM_EQDRV", "Driver", plain},
        {"QM_EQEXC", "Exchanger", plain},
        {"QM_EQPMP", "Pump", plain},
        {"QM_EQTWR", "Tower", plain},
        {"QM_EQMIX", "Mixer", plain},
        {"QM_MOTOR", "Motor", plain},
        {"QM_PROCESS", "Process Line", "{LINE_SIZE}-{LINE_SERVICE}-{LINE_SEQ#}-{LINE_SPEC}"},
        {"QM_PIPERUN", "Pipe Run", "{LINE_TAG}/{RUN_NAME}"},
        {"QM_INST_", "Instrument", plain},
        {"QM_INST_FLO", "Flow Instrument", plain},
        {"QM_INST_ORF", "Orifice", plain},
        {"QM_INST_CS", "Chemical Seal", plain},
        {"QM_CVALVE", "Control Valve", plain},
        {"QM_PSV", "Relief Valve", plain},
        {"QM_HVALVE", "Hand Valve", plain},
        {"QM_PID_NOZZLE", "Nozzle", "{TAG_PREFIX}-{TAG_SEQ#}{TAG_SUFFIX@}-{NOZZLE_NO}"},
        {"QM_PID_RUNTERM", "Run Terminator", plain},
        {"QM_PID_REDUCER", "Reducer", plain},
        {"QM_PID_TOFROM", "To/From Arrow", plain},
        {"QM_SPEC_ITEM", "Specialty Item", plain},
        {"QM_TIEIN", "Tie-In", plain},
        {"QM_DWG_NAME", "Drawing", plain},
        {"QM_STREAM", "Stream", plain, false},
    };
}

// Equipment comes ahead of its nozzles and a line ahead of its runs, so an owner is always in the
// list before the items that name it as owner. Other references also point forward: nozzles name
// lines that are added later, and the orifice names the transmitter after it. They can be resolved
// in full only once the whole list is known.
QList<Item> items()
{
    QList<Item> all;

    // Feed section.
    const Equip v101{"Feed Surge Vessel",   "Process", "100", "CS", "6.5", "45", "None", "R-V-101", "PID-001",
                     "Harbour Fabricators", "HF-1800"};
    // Column, drum and tank pass the same Elng and Edia pair as this vessel; the pumps and the
    // exchanger pass pairs of their own.
    all << Item{
        "V101", "QM_EQVES", "V-101", v101.desc, "", "NEW", equipment(v101, {{"Elng", "4500"}, {"Edia", "1800"}})};
    // No line is given, so this nozzle is open in the sample and links() does not mention it. N3
    // below is the same.
    all << nozzle("V101", "V-101", v101.desc, "100", "N1", "Inlet", "IN", "4\"", "", "");
    // A nozzle item has room for one run only and names R1, although both runs of L1001 start
    // here. The second connection is found only in links().
    all << nozzle("V101", "V-101", v101.desc, "100", "N2", "Outlet", "OUT", "4\"", "4-P-1001-CS1", "R1");
    all << nozzle("V101", "V-101", v101.desc, "100", "N3", "Relief", "OUT", "2\"", "", "");

    all << pump("P101A", "P-101A", "Feed Pump");
    all << nozzle("P101A", "P-101A", "Feed Pump", "100", "N1", "Suction", "IN", "4\"", "4-P-1001-CS1", "R1");
    all << nozzle("P101A", "P-101A", "Feed Pump", "100", "N2", "Discharge", "OUT", "3\"", "3-P-1002-CS3", "R1", "CS3",
                  "300#");
    all << pump("P101B", "P-101B", "Feed Pump (Spare)");
    // The spare's suction is 3" although the line is 4", since it hangs on run R2, which is 3" as
    // well.
    all << nozzle("P101B", "P-101B", "Feed Pump (Spare)", "100", "N1", "Suction", "IN", "3\"", "4-P-1001-CS1", "R2");
    all << nozzle("P101B", "P-101B", "Feed Pump (Spare)", "100", "N2", "Discharge", "OUT", "3\"", "3-P-1002-CS3", "R2",
                  "CS3", "300#");
    // The symbol and the tag of the pump must match those given to pump() above, as nothing checks
    // that they do.
    all << motor("PM101A", "PM-101A", "P101A", "P-101A");
    all << motor("PM101B", "PM-101B", "P101B", "P-101B");

    // The line number changes here: 3-P-1002-CS3 enters at N1 and 3-P-1003-CS3 leaves at N2.
    const Equip e101{
        "Feed/Bottoms Exchanger", "Process",     "100", "CS/SS", "14.5", "160", "Heat cons", "R-E-101", "PID-001",
        "Coldwell Thermal",       "BEM 450-4800"};
    all << Item{
        "E101", "QM_EQEXC", "E-101", e101.desc, "", "NEW", equipment(e101, {{"Esurf", "85 m2"}, {"Eufac", "450"}})};
    all << nozzle("E101", "E-101", e101.desc, "100", "N1", "Tube inlet", "IN", "3\"", "3-P-1002-CS3", "R1", "CS3",
                  "300#");
    all << nozzle("E101", "E-101", e101.desc, "100", "N2", "Tube outlet", "OUT", "3\"", "3-P-1003-CS3", "R1", "CS3",
                  "300#");
    // The shell side takes spec SS1 and keeps the default class 150#, while the tube side is CS3
    // at 300#. Neither shell nozzle has a line.
    all << nozzle("E101", "E-101", e101.desc, "100", "N3", "Shell inlet", "IN", "2\"", "", "", "SS1");
    all << nozzle("E101", "E-101", e101.desc, "100", "N4", "Shell outlet", "OUT", "2\"", "", "", "SS1");

    const Equip x101{"Corrosion Inhibitor Package",
                     "Process",
                     "100",
                     "SS",
                     "16",
                     "25",
                     "None",
                     "R-X-101",
                     "PID-001",
                     "Dosewell",
                     "CIP-2"};
    // No pair is passed, so this item has just the 11 common fields. The mixer and the turbine
    // below are built the same way.
    all << Item{"X101", "QM_EQUIP", "X-101", x101.desc, "", "NEW", equipment(x101)};
    all << nozzle("X101", "X-101", x101.desc, "100", "N1", "Injection", "OUT", "1\"", "", "", "SS1");

    // Stabilizer and storage.
    const Equip t101{"Stabilizer Column",   "Process", "200", "CS", "3.2", "160", "Heat cons", "R-T-101", "PID-002",
                     "Harbour Fabricators", "20 trays"};
    // Three lines meet at the column: 1003 brings the feed, 1004 takes the bottoms and 1005 the
    // overhead. Area 200 begins here.
    all << Item{
        "T101", "QM_EQTWR", "T-101", t101.desc, "", "NEW", equipment(t101, {{"Elng", "18000"}, {"Edia", "1500"}})};
    all << nozzle("T101", "T-101", t101.desc, "200", "N1", "Feed", "IN", "3\"", "3-P-1003-CS3", "R1", "CS3", "300#");
    all << nozzle("T101", "T-101", t101.desc, "200", "N2", "Bottoms", "OUT", "2\"", "2-P-1004-SS1", "R1", "SS1");
    all << nozzle("T101", "T-101", t101.desc, "200", "N3", "Overhead", "OUT", "3\"", "3-P-1005-CS1", "R1");

    const Equip d101{"Overhead Reflux Drum", "Process", "200", "CS", "3.0", "40", "None", "R-D-101", "PID-002",
                     "Harbour Fabricators",  "HF-1200"};
    all << Item{
        "D101", "QM_EQDRM", "D-101", d101.desc, "", "NEW", equipment(d101, {{"Elng", "3000"}, {"Edia", "1200"}})};
    all << nozzle("D101", "D-101", d101.desc, "200", "N1", "Inlet", "IN", "3\"", "3-P-1005-CS1", "R1");
    all << nozzle("D101", "D-101", d101.desc, "200", "N2", "Reflux", "OUT", "2\"", "", "");

    const Equip m101{"Bottoms Static Mixer",
                     "Process",
                     "200",
                     "SS316L",
                     "3.2",
                     "150",
                     "Heat cons",
                     "R-M-101",
                     "PID-002",
                     "Blendline",
                     "SMX-2"};
    all << Item{"M101", "QM_EQMIX", "M-101", m101.desc, "", "NEW", equipment(m101)};
    all << nozzle("M101", "M-101", m101.desc, "200", "N1", "Inlet", "IN", "2\"", "2-P-1004-SS1", "R1", "SS1");
    all << nozzle("M101", "M-101", m101.desc, "200", "N2", "Outlet", "OUT", "2\"", "2-P-1004-SS1", "R2", "SS1");

    const Equip tk101{"Product Storage Tank", "Process", "200", "CS", "ATM", "40", "None", "R-TK-101", "PID-002",
                      "Harbour Fabricators",  "API 650"};
    all << Item{
        "TK101", "QM_EQTNK", "TK-101", tk101.desc, "", "NEW", equipment(tk101, {{"Elng", "12000"}, {"Edia", "9000"}})};
    all << nozzle("TK101", "TK-101", tk101.desc, "200", "N1", "Inlet", "IN", "2\"", "2-P-1004-SS1", "R2", "SS1");
    all << nozzle("TK101", "TK-101", tk101.desc, "200", "N2", "Outlet", "OUT", "4\"", "", "");

    const Equip dt101{
        "Standby Steam Turbine", "LP Steam", "300", "CS", "3.5", "148", "Mineral wool", "R-DT-101", "PID-002",
        "Ridgeway Turbines",     "RT-40"};
    // The only item with the state EXIST; the others are all NEW. It has no nozzles and no links,
    // so it stands apart from the piping.
    all << Item{"DT101", "QM_EQDRV", "DT-101", dt101.desc, "", "EXIST", equipment(dt101)};

    // Process lines and their runs.
    Fields f1001 = lineFields(L1001);
    // The stream fields go on the line's item alone. The runs below are built from L1001 and not
    // from f1001, so they do not receive them.
    f1001 += Fields{{"STREAM_NO", "S-101"}, {"STREAM_ID", "@S101"}, {"STRCOND_ID", "@S101N"}};
    all << Item{"L1001", "QM_PROCESS", "4-P-1001-CS1", "Feed from surge vessel to pumps", "", "NEW", f1001};
    all << run("L1001", "4-P-1001-CS1", L1001, {"R1", "4\"", "150#", "CS1", "100", "6.5", "45", "45"});
    // Narrower than its line: 3" here, while Psz_nom still says 4" from L1001.
    all << run("L1001", "4-P-1001-CS1", L1001, {"R2", "3\"", "150#", "CS1", "100", "6.5", "45", "45"});

    Fields f1002 = lineFields(L1002);
    f1002 += Fields{{"STREAM_NO", "S-102"}, {"STREAM_ID", "@S102"}, {"STRCOND_ID", "@S102M"}};
    all << Item{"L1002", "QM_PROCESS", "3-P-1002-CS3", "Pump discharge to exchanger", "", "NEW", f1002};
    // Both runs of this line have equal values and end at the same exchanger nozzle, E101N1; they
    // differ in the pump they start from.
    all << run("L1002", "3-P-1002-CS3", L1002, {"R1", "3\"", "300#", "CS3", "100", "14.5", "45", "45"});
    all << run("L1002", "3-P-1002-CS3", L1002, {"R2", "3\"", "300#", "CS3", "100", "14.5", "45", "45"});

    Fields f1003 = lineFields(L1003);
    // The stream is set but its condition is left empty, so code that reads these fields must cope
    // with one being present without the other.
    f1003 += Fields{{"STREAM_NO", "S-103"}, {"STREAM_ID", "@S103"}, {"STRCOND_ID", ""}};
    all << Item{"L1003", "QM_PROCESS", "3-P-1003-CS3", "Exchanger outlet to stabilizer", "", "NEW", f1003};
    all << run("L1003", "3-P-1003-CS3", L1003, {"R1", "3\"", "300#", "CS3", "100", "13.8", "120", "45"});

    Fields f1004 = lineFields(L1004);
    f1004 += Fields{{"STREAM_NO", "S-104"}, {"STREAM_ID", "@S104"}, {"STRCOND_ID", "@S104N"}};
    all << Item{"L1004", "QM_PROCESS", "2-P-1004-SS1", "Stabilizer bottoms to storage", "", "NEW", f1004};
    all << run("L1004", "2-P-1004-SS1", L1004, {"R1", "2\"", "150#", "SS1", "200", "3.2", "160", "28"});
    // The part after the mixer differs from its line: area OSBL, and 2.8 and 150 in place of the
    // nominal 3.2 and 160.
    all << run("L1004", "2-P-1004-SS1", L1004, {"R2", "2\"", "150#", "SS1", "OSBL", "2.8", "150", "28"});

    Fields f1005 = lineFields(L1005);
    // A line without any stream keeps the three keys with empty values, so the set of fields is
    // the same for every line.
    f1005 += Fields{{"STREAM_NO", ""}, {"STREAM_ID", ""}, {"STRCOND_ID", ""}};
    all << Item{"L1005", "QM_PROCESS", "3-P-1005-CS1", "Stabilizer overhead to reflux drum", "", "NEW", f1005};
    all << run("L1005", "3-P-1005-CS1", L1005, {"R1", "3\"", "150#", "CS1", "200", "3.0", "65", "5.2"});

    // The feed flow loop, the relief valve and the hand valves. The associated equipment is one item,
    // ASSOC_EQ, shown in the text box Assoc_eq (names match without regard to case).
    const Fields common{{"Manufact", "Kestrel Instruments"}, {"Iarea", "100"}, {"Req_no", "R-I-101"}};
    // The orifice is the loop's primary element: nothing feeds it, it feeds the transmitter.
    Fields fe{{"Inst_desc", "Feed Flow Orifice"},
              {"Iserv", "Feed flow"},
              {"Isize", "3\""},
              {"Ialarm", "None"},
              {"Model", "OP-300"},
              {"ASSOC_EQ", "P-101A"},
              {"Prev_tag", "FE-1001"}};
    // Shared by the four loop instruments and the relief valve. None of them sets these three keys
    // itself, so appending them leaves no key twice.
    fe += common;
    // The loop runs FE-101, FT-101, FIC-101, FV-101. Each item names the next as its output and is
    // named by that one as its input, so adding or removing an instrument means changing both
    // neighbours.
    fe += loopFields({"", "", "FT-101", "@FT101", "3-P-1002-CS3", "@L1002", "DP", "FIELD"});
    all << Item{"FE101", "QM_INST_ORF", "FE-101", "Feed flow orifice", "", "NEW", fe};

    Fields ft{{"Inst_desc", "Feed Flow Transmitter"},
              {"Iserv", "Feed flow"},
              {"Isize", "3\""},
              {"Ialarm", "H"},
              {"Model", "DP-2000"},
              {"ASSOC_EQ", "P-101A"}};
    ft += common;
    ft += Fields{{"Prev_tag", "FT-1001"}};
    ft += loopFields({"FE-101", "@FE101", "FIC-101", "@FIC101", "3-P-1002-CS3", "@L1002", "4-20 mA", "FIELD"});
    all << Item{"FT101", "QM_INST_FLO", "FT-101", "Feed flow transmitter", "", "NEW", ft};

    Fields fic{{"Inst_desc", "Feed Flow Controller"},
               {"Iserv", "Feed flow"},
               {"Ialarm", "L"},
               {"Model", "DCS"},
               {"Iisol", "None"},
               {"ASSOC_EQ", "E-101"},
               {"Prev_tag", "FIC-1001"}};
    fic += common;
    // The controller sits on no line, so Ctag and PLANT_KEY are empty, and its location is CCR
    // where the other loop instruments have FIELD.
    fic += loopFields({"FT-101", "@FT101", "FV-101", "@FV101", "", "", "4-20 mA", "CCR"});
    all << Item{"FIC101", "QM_INST_", "FIC-101", "Feed flow controller", "", "NEW", fic};

    // The valve ends the loop: the controller drives it, it controls no instrument of its own.
    Fields fv{{"Inst_desc", "Feed Flow Control Valve"},
              {"Iserv", "Feed flow"},
              {"Cvsize", "3\""},
              {"Ialarm", "None"},
              {"Model", "GL-300"},
              {"ASSOC_EQ", "E-101"},
              {"Fail_mode", "Fail closed"},
              {"Prev_tag", "FV-1001"}};
    fv += common;
    fv += loopFields({"FIC-101", "@FIC101", "", "", "3-P-1003-CS3", "@L1003", "4-20 mA", "FIELD"});
    all << Item{"FV101", "QM_CVALVE", "FV-101", "Feed flow control valve", "", "NEW", fv};

    // A spring-loaded relief valve is in no control loop; it protects the vessel it sits on.
    Fields psv{{"Inst_desc", "Surge Vessel Relief Valve"},
               {"Iserv", "Overpressure"},
               {"Cvsize", "2\"x3\""},
               {"Ialarm", "None"},
               {"Model", "RV-23"},
               {"ASSOC_EQ", "V-101"},
               {"Prev_tag", "PSV-1001"},
               {"Fail_mode", "Spring closed"},
               {"Ipsv", "Conventional"},
               {"Isetpoint", "9.5 barg"}};
    psv += common;
    // Ctag and PLANT_KEY may name equipment as well as a line: here they hold the vessel V-101,
    // while links() puts the valve on run L1001R1.
    psv += loopFields({"", "", "", "", "V-101", "@V101", "None", "FIELD"});
    all << Item{"PSV101", "QM_PSV", "PSV-101", "Surge vessel relief valve", "", "NEW", psv};

    // Every entry must come out as the same tuple type, here three const char pointers, or the
    // type of the braced list cannot be deduced.
    for (const auto &[symbol, tag, desc] : {std::tuple{"HV101", "HV-101", "P-101A suction isolation"},
                                            std::tuple{"HV102", "HV-102", "P-101B suction isolation"}}) {
        all << Item{symbol,
                    "QM_HVALVE",
                    tag,
                    desc,
                    "",
                    "NEW",
                    {{"Vtyp", "Gate"},
                     {"Varea", "100"},
                     {"Vsize", "4\""},
                     {"Vclass", "150#"},
                     {"Vopp", "6.5"},
                     {"Vmatl", "CS"},
                     {"Vopt", "45"},
                     {"vtext", "NO"},
                     {"Vdwgpipe", "PID-001"},
                     {"Manufact", "Arden Valves"},
                     {"Model", "GV-150"}}};
    }
    // The shared instrument fields are left out here, since they would set Iarea to 100 and this
    // seal is in area 200. It has no loop fields and no link to a run either.
    all << Item{"CS101",
                "QM_INST_CS",
                "CS-101",
                "Stabilizer pressure seal",
                "",
                "NEW",
                {{"Iserv", "Stabilizer pressure"}, {"Cvsize", "1\""}, {"Iarea", "200"}, {"Prev_tag", "CS-1001"}}};

    // Piping items and drawings.
    all << Item{"RT1",
                "QM_PID_RUNTERM",
                "RT-1",
                "End of overhead run",
                "",
                "NEW",
                {{"Pdirect", "TO"},
                 {"Etag", "D-101"},
                 {"Run_name", "R1"},
                 {"Ltag", "3-P-1005-CS1"},
                 {"Psz", "3\""},
                 {"Pspec", "CS1"},
                 {"Pclass", "150#"},
                 {"Pserv", "Process"}}};
    // A reducer carries no data of its own: its dialog only says so.
    all << Item{"RD1", "QM_PID_REDUCER", "RD-1", "Reducer 3\" x 2\"", "", "NEW", {}};
    // Joins the two drawings: the arrow is on PID-001 and points to PID-002, for run R2 of the
    // line to the tank. Line and run are given as plain text, not as "@" symbols.
    all << Item{"TF1",
                "QM_PID_TOFROM",
                "TF-1",
                "To product storage",
                "",
                "NEW",
                {{"Mdoc_name", "PID-002"},
                 {"Note", "To product storage"},
                 {"Flow_dir", "TO"},
                 {"#Doc_name", "PID-001"},
                 {"#Run_name", "R2"},
                 {"#Ltag", "2-P-1004-SS1"}}};
    // The one item that sets the last value, the true after its fields; the others leave it at its
    // default.
    all << Item{"TI001",
                "QM_TIEIN",
                "TI-001",
                "Future feed header connection",
                "",
                "NEW",
                {{"Tietype", "Hot tap, 4\" on the feed line"},
                 {"Comments", "Connection for the unit 200 feed header. Isolate HV-101 before work."},
                 {"Location", "Pipe rack 1"},
                 {"Iso_no", "ISO-1001-01"},
                 {"#Ltag", "4-P-1001-CS1"}},
                true};
    // The strainer is tied to its pump by symbol only, through ASSOC_KEY; Atag stays empty.
    all << Item{"SP101",
                "QM_SPEC_ITEM",
                "SP-101",
                "Pump suction strainer",
                "",
                "NEW",
                {{"Descript", "Y-type strainer"},
                 {"Long_desc", "Temporary start-up strainer, 40 mesh; remove after commissioning."},
                 {"Manufact", "Arden Valves"},
                 {"Model_no", "YS-4-150"},
                 {"Atag", ""},
                 {"ASSOC_KEY", "@P101A"}}};
    // Equipment, hand valves and the arrow above name the drawings by the text PID-001 or PID-002,
    // so renaming one here means changing it there too.
    all << Item{"DWG1",
                "QM_DWG_NAME",
                "PID-001",
                "P&ID feed and pumping",
                "",
                "NEW",
                {{"Doc_name", "PID-001"},
                 {"Doc_desc", "P&ID Feed and Pumping"},
                 {"#Doc_fname", "pid-001.svg"},
                 {"#Tmpdoc_id", "D0001"}}};
    all << Item{"DWG2",
                "QM_DWG_NAME",
                "PID-002",
                "P&ID stabilizer and storage",
                "",
                "NEW",
                {{"Doc_name", "PID-002"},
                 {"Doc_desc", "P&ID Stabilizer and Storage"},
                 {"#Doc_fname", "pid-002.svg"},
                 {"#Tmpdoc_id", "D0002"}}};
    return all;
}

// Connects the items by symbol. A RUN link puts an instrument or valve on a run and leaves the
// last value empty. Each of the eight runs has two NEQUIP links, one FROM the nozzle where it
// starts and one TO the nozzle where it ends.
QList<Link> links()
{
    // The feed path can be followed through the list: V101N2, run L1001R1, P101AN1, then P101AN2,
    // run L1002R1, E101N1, then E101N2, run L1003R1, T101N1. The step from one nozzle to the next
    // of the same equipment has no link of its own; it follows from their common owner. The
    // symbols are plain text that must match what nozzle() and run() put together, and a misspelt
    // one still compiles.
    return {
        {"FE101", "RUN", "L1002R1", ""},          {"FT101", "RUN", "L1002R1", ""},
        {"FV101", "RUN", "L1003R1", ""},          {"PSV101", "RUN", "L1001R1", ""},
        {"HV101", "RUN", "L1001R1", ""},          {"HV102", "RUN", "L1001R2", ""},
        {"L1001R1", "NEQUIP", "V101N2", "FROM"},  {"L1001R1", "NEQUIP", "P101AN1", "TO"},
        {"L1001R2", "NEQUIP", "V101N2", "FROM"},  {"L1001R2", "NEQUIP", "P101BN1", "TO"},
        {"L1002R1", "NEQUIP", "P101AN2", "FROM"}, {"L1002R1", "NEQUIP", "E101N1", "TO"},
        {"L1002R2", "NEQUIP", "P101BN2", "FROM"}, {"L1002R2", "NEQUIP", "E101N1", "TO"},
        {"L1003R1", "NEQUIP", "E101N2", "FROM"},  {"L1003R1", "NEQUIP", "T101N1", "TO"},
        {"L1004R1", "NEQUIP", "T101N2", "FROM"},  {"L1004R1", "NEQUIP", "M101N1", "TO"},
        {"L1004R2", "NEQUIP", "M101N2", "FROM"},  {"L1004R2", "NEQUIP", "TK101N1", "TO"},
        {"L1005R1", "NEQUIP", "T101N3", "FROM"},  {"L1005R1", "NEQUIP", "D101N1", "TO"},
    };
}

} // namespace hostkit::sample
