/*
 * Shows the pages of a help file held in memory, with a list of titles beside a text browser. List
 * clicks and calls from outside go through showPage, links go straight to the browser, and both
 * meet in doSetSource. The browser's source is the one record of the current page: when it
 * changes, pageShown brings the window title and the list row into line.
 */
#include "hostkit/helpwindow.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>

namespace hostkit {

namespace {

// Pages come from the help file, never from the disk or the network.
class HelpBrowser : public QTextBrowser {
public:
    HelpBrowser(const HelpFile *help, QWidget *parent) : QTextBrowser(parent), help_(help)
    {
        // Links must be opened by the browser itself, so that they reach doSetSource below, which
        // sorts inside pages from outside addresses.
        setOpenLinks(true);
        setOpenExternalLinks(false);
    }

    // Pages are found by the last part of the path. Other resource types get an empty result
    // without asking the base class, which could read them from disk.
    QVariant loadResource(int type, const QUrl &name) override
    {
        if (type == QTextDocument::HtmlResource)
            if (const HelpPage *page = help_->page(name.path().section(QLatin1Char('/'), -1))) return page->html;
        return {};
    }

    void doSetSource(const QUrl &name, QTextDocument::ResourceType type) override
    {
        // A link out of the help (a web address) goes to the desktop; a page that is not there stays put.
        if (!name.scheme().isEmpty() && name.scheme() != QLatin1String("file")
            && name.scheme() != QLatin1String("qrc")) {
            QDesktopServices::openUrl(name);
            return;
        }
        // The path excludes the fragment, so "valves.html#size" is looked up as "valves.html".
        if (!help_->page(name.path().section(QLatin1Char('/'), -1))) return;
        QTextBrowser::doSetSource(name, type);
    }

private:
    const HelpFile *help_;
};

} // namespace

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
