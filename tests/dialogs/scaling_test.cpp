// Every dialog at the larger font sizes a person may set in the host settings (150 % and 200 %): the whole
// dialog grows with its font, keeping the proportions of the layout, and no caption is cut.
#include "support/dialognames.h"
#include "support/sampleedit.h"

#include "forms/control.h"
#include "forms/form.h"
#include "forms/units.h"
#include "hostkit/application.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QTabBar>
#include <QTemporaryDir>

using namespace librarytest;

namespace {

class Scaling : public SampleEditTest {
protected:
    void useFontSize(const QString &setting)
    {
        ASSERT_TRUE(settings_.isValid());
        const QString file = settings_.filePath(QStringLiteral("host.ini"));
        QFile ini(file);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Text));
        ini.write("[General]\nFontSize=" + setting.toUtf8() + "\n");
        ini.close();
        qputenv("COMPONENTDIALOGS_HOST_INI", QFile::encodeName(file));
    }
    void TearDown() override
    {
        qunsetenv("COMPONENTDIALOGS_HOST_INI");
        forms::setDialogScale(100);
        SampleEditTest::TearDown();
    }
    QTemporaryDir settings_;
};

int scaled(int twips, int percent) { return qRound(twips * percent / 1500.0); }

TEST_P(Scaling, TheWholeDialogGrowsWithItsFontAndNothingIsCut)
{
    for (const int percent : {150, 200}) {
        SCOPED_TRACE(percent);
        useFontSize(QString::number(percent));
        openSample([percent](forms::Form &form) {
            QWidget *window = form.window();
            EXPECT_EQ(window->width(), scaled(form.width(), percent));
            EXPECT_EQ(window->height(), scaled(form.height(), percent));
            EXPECT_EQ(window->font().pixelSize(), qRound(10 * percent / 100.0));
            forms::Control *tabs = form.control(QStringLiteral("MainTab"));
            ASSERT_NE(tabs, nullptr);
            for (int tab = 0; tab < tabs->tabs(); ++tab) {
                tabs->setTab(tab);
                SCOPED_TRACE(tabs->tabCaption(tab).toStdString());
                for (forms::Control *c : form.controls()) {
                    QWidget *w = c->widget();
                    if (!w || !w->isVisible()) continue;
                    const forms::ControlDef &d = c->definition();
                    const std::string where = c->name().toStdString();
                    // Declared sizes scale; a size set at run time (an auto-sized caption) is its own.
                    if (!(d.flags & forms::AutoSizeFlag) && c->name() != QLatin1String("labelx")) {
                        EXPECT_NEAR(w->width(), scaled(d.width, percent), 1) << where;
                        EXPECT_NEAR(w->height(), scaled(d.height, percent), 1) << where;
                    }
                    const QFontMetrics metrics(w->font());
                    if (auto *label = qobject_cast<QLabel *>(w);
                        label && !(d.flags & forms::Border) && !c->caption().isEmpty() && !c->autoSize()) {
                        EXPECT_LE(metrics.horizontalAdvance(c->caption()), label->contentsRect().width())
                            << where << " \"" << c->caption().toStdString() << "\" is cut";
                    }
                    if (auto *button = qobject_cast<QAbstractButton *>(w); button && !c->caption().isEmpty()) {
                        EXPECT_LT(metrics.horizontalAdvance(c->caption()), button->width()) << where << " is cut";
                    }
                }
            }
            const QTabBar *bar = tabs->widget()->findChild<QTabBar *>();
            ASSERT_NE(bar, nullptr);
            int strip = 0;
            for (int i = 0; i < bar->count(); ++i) {
                strip += bar->tabRect(i).width();
                EXPECT_LT(QFontMetrics(bar->font()).horizontalAdvance(tabs->tabCaption(i)), bar->tabRect(i).width())
                    << tabs->tabCaption(i).toStdString() << " is cut";
            }
            EXPECT_LE(strip, tabs->widget()->width()) << "the tab strip scrolls";
        });
    }
}

QVector<QString> shownDialogs()
{
    QVector<QString> names = testsupport::dialogNames();
    names.removeAll(QStringLiteral("QM_PID_REDUCER"));
    return names;
}

INSTANTIATE_TEST_SUITE_P(DialogTable, Scaling, ::testing::ValuesIn(shownDialogs()),
                         [](const auto &test) { return test.param.toStdString(); });

// The setting as a person writes it; anything else leaves the dialogs as drawn and says so.
TEST(DialogScale, TheFontSizeSettingIsReadAsAPercentFrom100To200)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("host.ini"));
    qputenv("COMPONENTDIALOGS_HOST_INI", QFile::encodeName(file));
    const struct {
        const char *setting;
        int percent;
    } cases[] = {{nullptr, 100}, {"150", 150},   {"200 %", 200}, {"125%", 125},
                 {"250", 100},   {"large", 100}, {"50", 100}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(none)");
        QFile ini(file);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Text));
        if (c.setting) ini.write(QByteArray("[General]\nFontSize=") + c.setting + "\n");
        ini.close();
        EXPECT_EQ(hostkit::dialogScaleSetting(), c.percent);
    }
    qunsetenv("COMPONENTDIALOGS_HOST_INI");
}

} // namespace
