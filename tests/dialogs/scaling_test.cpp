// Every dialog at its default size and at the larger font sizes a person may set in the host settings
// (150 % and 200 %): the whole
// dialog grows with its font, keeping the proportions of the layout, and no caption is cut.
#include "support/dialognames.h"
#include "support/sampleedit.h"

#include "forms/control.h"
#include "forms/form.h"
#include "forms/units.h"
#include "hostkit/application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFontInfo>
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
    // Unset, the dialogs are drawn at the default size, whose text is as large as the message boxes'.
    const int boxPixels = QFontInfo(QApplication::font("QMessageBox")).pixelSize();
    for (const int percent : {0, 150, 200}) {
        SCOPED_TRACE(percent);
        useFontSize(percent ? QString::number(percent) : QString());
        openSample([percent = percent ? percent : hostkit::defaultDialogScale(), boxPixels](forms::Form &form) {
            QWidget *window = form.window();
            EXPECT_GE(window->font().pixelSize(), boxPixels) << "the dialog reads smaller than a message box";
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

INSTANTIATE_TEST_SUITE_P(DialogTable, Scaling, ::testing::ValuesIn(testsupport::shownDialogNames()),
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
    } cases[] = {{nullptr, 0},  {"", 0},    {"150", 150}, {"200 %", 200}, {"100", 100},
                 {"125%", 125}, {"250", 0}, {"large", 0}, {"50", 0}};
    // 0: the default size.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(none)");
        QFile ini(file);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Text));
        if (c.setting) ini.write(QByteArray("[General]\nFontSize=") + c.setting + "\n");
        ini.close();
        EXPECT_EQ(hostkit::dialogScaleSetting(), c.percent ? c.percent : hostkit::defaultDialogScale());
    }
    qunsetenv("COMPONENTDIALOGS_HOST_INI");
}

// The default follows the message boxes' font in steps of 5 %: a 12-pixel message box gives 120 %, a
// 13-pixel one 130 %, a small one leaves the dialogs as drawn, a huge one stops at 200 %.
TEST(DialogScale, TheDefaultMakesTheDialogsReadAsLargeAsTheMessageBoxes)
{
    const QFont kept = QApplication::font("QMessageBox");
    const struct {
        int pixels, percent;
    } cases[] = {{12, 120}, {13, 130}, {11, 110}, {8, 100}, {10, 100}, {30, 200}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pixels);
        QFont box = kept;
        box.setPixelSize(c.pixels);
        QApplication::setFont(box, "QMessageBox");
        EXPECT_EQ(hostkit::defaultDialogScale(), c.percent);
    }
    QApplication::setFont(kept, "QMessageBox");
}

} // namespace
