/*
 * Builds one Markdown page from pictures that already exist on disk and saves it in one step. The
 * dialog shots come first, grouped under a heading for each run of shots with the same dialog
 * name, and the remaining windows follow under titles looked up by file name. The text is put
 * together in memory, so a failure to write leaves an earlier page as it was.
 */
#include "gallery.h"

#include "output.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace cli {

namespace {

// What the other pictures show, by file name; a picture not named here is listed by its file name.
QString windowTitleOf(const QString &fileName)
{
    static const QList<std::pair<const char *, const char *>> titles{
        {"tag-number-prompt.png", "The tag-number prompt (the \"...\" beside a tag number)"},
        {"tag-picker.png", "The tag picker"},
        {"message-box.png", "A message box"},
        {"message-box-question.png", "A message box that asks"},
        {"select-document.png", "The select-document dialog"},
        {"help-window.png", "The help window"},
        {"edit-many-several-values.png", "One dialog for both sample pumps: the fields they do not share show several "
                                         "values"},
        {"stream-manager.png", "The stream manager"},
        {"stream-manager-stream.png", "The stream manager with a stream's records"},
        {"stream-manager-editing.png", "The stream manager with a cell open for typing"},
    };
    // The match is exact and case-sensitive, so renaming a picture elsewhere means changing its
    // entry here, or its file name becomes the heading.
    for (const auto &[file, title] : titles)
        if (fileName == QLatin1String(file)) return QString::fromUtf8(title);
    return fileName;
}

} // namespace

QString writeGallery(const QString &path, const QList<TabCamera::Shot> &dialogTabs, const QStringList &otherWindows)
{
    // Links are worked out from the page's own folder: for docs/gallery.md, a picture
    // docs/images/a.png is linked as images/a.png.
    const QDir base = QFileInfo(path).absoluteDir();
    QString page = QStringLiteral(
        "# Gallery\n\n"
        "Every tab of every dialog, opened on the sample project, and the windows the dialogs open. The page\n"
        "and its pictures are made by `component-dialogs screenshots --gallery docs/gallery.md` (`scripts/screenshots`).\n");
    QString dialog;
    for (const TabCamera::Shot &shot : dialogTabs) {
        // A heading is written whenever the name differs from the previous shot's, so the shots of
        // one dialog must be adjacent in the list; otherwise its heading appears again.
        if (shot.dialog != dialog) {
            dialog = shot.dialog;
            page += QStringLiteral("\n## %1 (`%2`)\n").arg(shot.caption.isEmpty() ? dialog : shot.caption, dialog);
        }
        // A shot without a tab name takes the dialog's caption as its title.
        const QString title = shot.tab.isEmpty() ? shot.caption : shot.tab;
        page += QStringLiteral("\n### %1: %2\n\n![%2](%3)\n").arg(dialog, title, base.relativeFilePath(shot.file));
    }
    page += QStringLiteral("\n## Windows the dialogs open\n");
    for (const QString &file : otherWindows) {
        const QString title = windowTitleOf(QFileInfo(file).fileName());
        page += QStringLiteral("\n### %1\n\n![%1](%2)\n").arg(title, base.relativeFilePath(file));
    }
    QSaveFile out(path);
    const QByteArray text = page.toUtf8();
    // The steps run in this order and stop at the first failure. Without commit(), QSaveFile
    // throws its temporary file away and the target stays untouched.
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit())
        return QStringLiteral("%1: cannot be written: %2").arg(path, asClause(out.errorString()));
    return QString();
}

} // namespace cli
