#pragma once
// The help window: the contents on the left, the page on the right; links between pages stay inside, web
// links (http, https) open in the desktop's browser, and any other link is refused with a message.
#include "hostkit/helpfile.h"

#include <QWidget>

class QListWidget;
class QTextBrowser;

namespace hostkit {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    HelpWindow(HelpFile help, QString path, QWidget *parent = nullptr);

    const QString &path() const { return path_; }
    void showPage(const QString &name);
    void showContext(int context);
    // The name of the page shown.
    QString currentPage() const;
    QTextBrowser *browser() const { return browser_; }
    QListWidget *contentsList() const { return contents_; }

protected:
    // Esc closes the help as it closes a dialog, from the contents list and the page alike.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void pageShown(const QString &name);

    HelpFile help_;
    QString path_;
    QListWidget *contents_ = nullptr;
    QTextBrowser *browser_ = nullptr;
};

} // namespace hostkit
