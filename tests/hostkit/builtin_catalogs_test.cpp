// No English left in a German or Japanese session: every text the dialogs, the host's prompts, the browser
// and the messages can show is in each built-in catalog, and no entry is blank. The texts are gathered from what the
// code shows, not from a list kept by hand: the dialogs' control tables and captions, and the literal
// texts the sources hand to the translating calls.
#include "support/drawnwidth.h"
#include "support/sourcedir.h"

#include "core/state.h"
#include "dialogs/dialogtable.h"
#include "forms/control.h"
#include "forms/controltable.h"
#include "forms/form.h"
#include "forms/units.h"
#include "hostkit/application.h"
#include "hostkit/sampleplant.h"
#include "hostkit/tagformat.h"
#include "hostkit/tagprompt.h"
#include "hostkit/translator.h"
#include "links/frmselectdocfromreg.h"
#include "streams/frmstreammanager.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontMetrics>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QString sourceRoot() { return testsupport::sourceDir(); }

// A text worth translating: it has a letter ("|", ":" and "..." alone are not words).
bool hasWords(const QString &text)
{
    for (const QChar c : text)
        if (c.isLetter()) return true;
    return false;
}

// Where each text was found, for the failure message.
using Found = QMap<QString, QString>;

void addText(Found *found, const QString &text, const QString &where)
{
    if (hasWords(text) && !found->contains(text)) found->insert(text, where);
}

void addTable(Found *found, const QString &form, const QString &caption, const forms::ControlTable &table)
{
    addText(found, caption, form + QStringLiteral(" caption"));
    for (const forms::ControlDef &d : table) {
        const QString where = form + QLatin1Char('.') + d.name;
        switch (d.kind) {
        case forms::Kind::Label:
        case forms::Kind::CommandButton:
        case forms::Kind::Frame: addText(found, d.caption, where); break;
        case forms::Kind::TabControl:
            for (const QString &tab : d.caption.split(QLatin1Char('|'))) addText(found, tab, where);
            break;
        default: break;
        }
    }
}

// The C++ string literal text of one or more adjacent literals ("a" "b"), escapes resolved.
QString literalText(const QString &literals)
{
    static const QRegularExpression piece(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    QString text;
    for (auto it = piece.globalMatch(literals); it.hasNext();) {
        QString p = it.next().captured(1);
        p.replace(QStringLiteral("\\n"), QStringLiteral("\n")).replace(QStringLiteral("\\\""), QStringLiteral("\""));
        p.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        text += p;
    }
    return text;
}

// Literals handed to a translating call: Translate(...), hostText(...), uiText(...) and hint(...) (the
// stream manager's status line, which translates); an identifier handed over stands for the literals of
// its initializer in the same file.
void addSourceTexts(Found *found, const QString &file)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    const QString source = QString::fromUtf8(f.readAll());
    const QString rel = QDir(sourceRoot()).relativeFilePath(file);
    static const QRegularExpression call(QStringLiteral(
        R"re(\b(?:Translate|hostText|uiText|hint)\(\s*(?:QStringLiteral\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\)|([A-Za-z_][A-Za-z0-9_]*)\s*[.)]))re"));
    for (auto it = call.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            addText(found, literalText(m.captured(1)), rel);
            continue;
        }
        const QRegularExpression init(QStringLiteral(R"re(\b%1\s*(?:\{|=)([^;]*);)re").arg(m.captured(2)));
        const QRegularExpressionMatch definition = init.match(source);
        if (!definition.hasMatch()) continue;
        static const QRegularExpression literal(
            QStringLiteral(R"re(QStringLiteral\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\))re"));
        for (auto l = literal.globalMatch(definition.captured(1)); l.hasNext();)
            addText(found, literalText(l.next().captured(1)), rel + QStringLiteral(" (") + m.captured(2) + u')');
    }
}

Found textsTheCodeCanShow()
{
    Found found;
    for (const ZodeUtil::DialogEntry &entry : ZodeUtil::dialogTable()) {
        forms::Form &form = ZodeUtil::dialogObject(entry);
        addTable(&found, entry.className, form.caption(), form.table());
    }
    {
        ZodeUtil::frmStreamManager streams;
        addTable(&found, QStringLiteral("frmStreamManager"), streams.caption(), streams.table());
        addTable(&found, QStringLiteral("frmSelectDocFromReg"), ZodeUtil::selectDocFromReg().caption(),
                 ZodeUtil::selectDocFromReg().table());
    }
    // The prompt's part labels, for every format of the sample project.
    for (const hostkit::sample::TagTypeDef &t : hostkit::sample::tagTypes())
        for (const QString &part : hostkit::TagFormat{t.format}.fieldNames())
            addText(&found, hostkit::tagPartTitle(part), QStringLiteral("tag prompt, ") + t.tagType);
    // The browser names the kinds by the captions the sample project gives them.
    for (const hostkit::sample::TagTypeDef &t : hostkit::sample::tagTypes())
        addText(&found, t.caption, QStringLiteral("sample tag type ") + t.tagType);
    for (const char *folder : {"src", "hostkit", "apps/demo"}) {
        QDirIterator files(QDir(sourceRoot()).filePath(QString::fromLatin1(folder)), {QStringLiteral("*.cpp")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) addSourceTexts(&found, files.next());
    }
    return found;
}

class BuiltInCatalog : public ::testing::TestWithParam<const char *> {};

TEST_P(BuiltInCatalog, HoldsEveryTextTheCodeCanShowAndNoneBlank)
{
    QFile file(QStringLiteral(":/hostkit/catalogs/%1.txt").arg(QLatin1String(GetParam())));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QHash<QString, QString> entries;
    QString error;
    ASSERT_TRUE(hostkit::parseCatalog(QString::fromUtf8(file.readAll()), &entries, &error)) << error.toStdString();
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        EXPECT_TRUE(hasWords(it.value()) || !hasWords(it.key()))
            << "blank translation of \"" << it.key().toStdString() << '"';

    const Found found = textsTheCodeCanShow();
    // The gathering itself must have found the texts of every kind of source.
    for (const char *sure : {"Pump Data", "Associated Docs", "Form [", "Pick Tag", "Prefix", "F&ilter:"})
        EXPECT_TRUE(found.contains(QString::fromUtf8(sure))) << sure;
    QStringList missing;
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        const QString &text = it.key();
        const bool known = entries.contains(text) || (text.endsWith(u':') && entries.contains(text.chopped(1)));
        if (!known) missing << QStringLiteral("\"%1\" = \"\"   # %2").arg(text, it.value());
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " texts have no " << GetParam() << " entry:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
    ZodeUtil::resetState();
}

// Every caption of every dialog, in each language, fits the control the layout gives it: laid out with the
// host's dialog font, as the dialogs are shown.
TEST_P(BuiltInCatalog, EveryCaptionFitsItsControl)
{
    hostkit::Translator german;
    ASSERT_TRUE(german.loadLanguage(QLatin1String(GetParam())));
    QList<std::pair<QString, const forms::Form *>> forms;
    for (const ZodeUtil::DialogEntry &entry : ZodeUtil::dialogTable())
        forms.append({entry.className, &ZodeUtil::dialogObject(entry)});
    ZodeUtil::frmStreamManager streams;
    forms.append({QStringLiteral("frmStreamManager"), &streams});
    forms.append({QStringLiteral("frmSelectDocFromReg"), &ZodeUtil::selectDocFromReg()});

    QStringList tooWide;
    for (const auto &[name, original] : forms) {
        forms::ControlTable table = original->table();
        for (forms::ControlDef &d : table) {
            if (d.kind != forms::Kind::TabControl) {
                d.caption = german.tr(d.caption);
                continue;
            }
            QStringList tabs = d.caption.split(QLatin1Char('|'));
            for (QString &t : tabs) t = german.shortTr(t);
            d.caption = tabs.join(QLatin1Char('|'));
        }
        forms::Form probe(name + QStringLiteral("_de"), original->definition(), table);
        // Laid out at the host's size, as the host's fonts step would load it.
        forms::setDialogScale(hostkit::dialogScaleSetting());
        probe.load();
        probe.window()->setFont(hostkit::dialogFont());
        for (forms::Control *c : probe.controls()) {
            const forms::ControlDef &d = c->definition();
            int room = 0;
            switch (d.kind) {
            case forms::Kind::Label: room = c->widget()->width(); break;
            // A push button draws its text inside a frame of a few pixels each side, a frame's title
            // sits a little in from its edge.
            case forms::Kind::CommandButton: room = c->widget()->width() - 8; break;
            case forms::Kind::Frame: room = c->widget()->width() - 16; break;
            default: continue;
            }
            const QString text = QString(c->caption()).remove(QLatin1Char('&'));
            if (text.isEmpty()) continue;
            const int needed = testsupport::drawnWidth(c->widget()->font(), text);
            if (needed > room)
                tooWide << QStringLiteral("%1.%2 \"%3\": %4 px in %5 px").arg(name, d.name, text).arg(needed).arg(room);
        }
        probe.unload();
    }
    EXPECT_TRUE(tooWide.isEmpty()) << tooWide.join(QLatin1Char('\n')).toStdString();
    forms::setDialogScale(100);
    ZodeUtil::resetState();
}

INSTANTIATE_TEST_SUITE_P(Languages, BuiltInCatalog, ::testing::Values("DEU", "JPN"));

} // namespace
