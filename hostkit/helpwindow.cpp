#include "hostkit/helpwindow.h"

#include "hostkit/translator.h"

#include <ComponentDialogs/forms/answerer.h>
#include <ComponentDialogs/forms/platform.h>

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QKeyEvent>
#include <QListWidget>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>

namespace hostkit {

namespace {

QString hostText(const QString &text) { return sharedTranslator()->tr(text); }

// The help file lies in a folder the whole team may write to: a link in it is followed only to a web page
// or to a page of the help itself, never handed to a program that the desktop picks for its scheme.
bool isWebLink(const QUrl &url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}
bool namesAHelpPage(const QUrl &url)
{
    return url.scheme().isEmpty() || url.scheme() == QLatin1String("file") || url.scheme() == QLatin1String("qrc");
}

// Named in the message, cut short: a data link may carry a whole document.
void refuseLink(const QUrl &url, const QString &why)
{
    constexpr int Shown = 120;
    QString link = url.toDisplayString();
    if (link.size() > Shown) link = link.left(Shown - 3) + QStringLiteral("...");
    forms::MsgBox(why.arg(link), forms::vbExclamation);
}

// A web page opens in the desktop's browser, through the answerer like every other host prompt.
void openWebLink(const QUrl &url)
{
    const QJsonObject answer =
        forms::answerer().prompt(QStringLiteral("web-link"), QJsonObject{{QStringLiteral("url"), url.toString()}}, [&] {
            return QJsonObject{{QStringLiteral("opened"), QDesktopServices::openUrl(url)}};
        });
    if (answer.contains(QStringLiteral("opened")) && !answer.value(QStringLiteral("opened")).toBool())
        refuseLink(url, hostText(QStringLiteral("The link [%1] could not be opened.")));
}

// Pages come from the help file, never from the disk or the network.
class HelpBrowser : public QTextBrowser {
public:
    HelpBrowser(const HelpFile *help, QWidget *parent) : QTextBrowser(parent), help_(help)
    {
        // Every link a person follows comes here: left to itself, the browser hands some to the desktop.
        setOpenLinks(false);
        setOpenExternalLinks(false);
        connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) { setSource(url); });
    }

    QVariant loadResource(int type, const QUrl &name) override
    {
        if (type == QTextDocument::HtmlResource)
            if (const HelpPage *page = help_->page(pageName(name))) return page->html;
        return {};
    }

    void doSetSource(const QUrl &name, QTextDocument::ResourceType type) override
    {
        if (name.isEmpty()) return QTextBrowser::doSetSource(name, type);
        if (isWebLink(name)) return openWebLink(name);
        if (!namesAHelpPage(name))
            return refuseLink(name, hostText(QStringLiteral("The link [%1] was not followed: only web pages (http, "
                                                            "https) and the pages of this help are opened.")));
        if (!help_->page(pageName(name)))
            return refuseLink(name, hostText(QStringLiteral("The link [%1] was not followed: this help has no such "
                                                            "page.")));
        QTextBrowser::doSetSource(name, type);
    }

private:
    static QString pageName(const QUrl &url) { return url.path().section(QLatin1Char('/'), -1); }

    const HelpFile *help_;
};

} // namespace

void HelpWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Qt::Window makes this a window of its own although it has a parent.
HelpWindow::HelpWindow(HelpFile help, QString path, QWidget *parent)
    : QWidget(parent, Qt::Window), help_(std::move(help)), path_(std::move(path))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(780, 540);

    contents_ = new QListWidget;
    for (const HelpPage &page : std::as_const(help_.pages)) {
        auto *item = new QListWidgetItem(page.title, contents_);
        // The page name travels with the item because titles are only for display, while lookups
        // go by name.
        item->setData(Qt::UserRole, page.name);
    }
    browser_ = new HelpBrowser(&help_, this);
    browser_->document()->setDocumentMargin(12);

    auto *splitter = new QSplitter;
    splitter->addWidget(contents_);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 580});
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    // Activation covers the keyboard, the click handler below the mouse. One action may raise both
    // signals; showPage ignores the second because the page is already current.
    connect(contents_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { showPage(item->data(Qt::UserRole).toString()); });
    connect(contents_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { showPage(item->data(Qt::UserRole).toString()); });
    connect(browser_, &QTextBrowser::sourceChanged, this,
            [this](const QUrl &url) { pageShown(url.path().section(QLatin1Char('/'), -1)); });
}

void HelpWindow::showPage(const QString &name)
{
    // An unknown name leaves the present page standing.
    if (!help_.page(name)) return;
    if (currentPage() == name) return;
    browser_->setSource(QUrl(name), QTextDocument::HtmlResource);
}

void HelpWindow::showContext(int context) { showPage(help_.pageOfContext(context)); }

QString HelpWindow::currentPage() const { return browser_->source().path().section(QLatin1Char('/'), -1); }

void HelpWindow::pageShown(const QString &name)
{
    // For a name that is no page, the window shows just the help's own title.
    const HelpPage *page = help_.page(name);
    setWindowTitle(page ? QStringLiteral("%1 - %2").arg(page->title, help_.title) : help_.title);
    for (int row = 0; row < contents_->count(); ++row) {
        if (contents_->item(row)->data(Qt::UserRole).toString() != name) continue;
        // The row follows the page here, so the list must not announce the change as if the user
        // had made it.
        QSignalBlocker quiet(contents_);
        contents_->setCurrentRow(row);
    }
}

} // namespace hostkit
