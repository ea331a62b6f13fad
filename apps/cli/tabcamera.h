#pragma once
// Photographs every tab of the next modal dialog, then presses its Cancel button.
// It acts from a timer inside the dialog's modal loop, as a person at the screen would.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace forms {
class Form;
}

namespace cli {

class TabCamera : public QObject {
    Q_OBJECT
public:
    explicit TabCamera(QString outDir, QObject *parent = nullptr);

    // Watch for the next modal dialog.
    void arm();
    // Stop watching; what was written stays.
    void disarm();

    // One picture of a tab: the dialog's name and caption, the tab's caption, the file.
    struct Shot {
        QString dialog, caption, tab, file;
    };

    QStringList written() const { return written_; }
    QList<Shot> shots() const { return shots_; }
    QStringList problems() const { return problems_; }

    // "Pump Data" -> "pump-data".
    static QString slug(const QString &caption);

private:
    void tick();
    void photograph(forms::Form &form);

    QString outDir_;
    QTimer timer_;
    QPointer<forms::Form> form_;
    int settleTicks_ = 0;
    QStringList written_;
    QList<Shot> shots_;
    QStringList problems_;
};

} // namespace cli
