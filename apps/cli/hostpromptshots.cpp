#include "hostpromptshots.h"

#include "hostkit/tagnumber.h"
#include "hostkit/tagpicker.h"
#include "hostkit/tagprompt.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

namespace cli {

namespace {

bool save(QWidget &window, const QString &file, QStringList *written, QStringList *problems)
{
    window.show();
    QApplication::processEvents();
    if (!window.grab().save(file)) {
        problems->append(QStringLiteral("cannot write %1").arg(file));
        return false;
    }
    window.hide();
    written->append(file);
    return true;
}

} // namespace

QStringList shootHostPrompts(hostkit::ProjectDatabase &db, const QString &outDir, QStringList *problems)
{
    QStringList written;
    const QDir out(outDir);

    // The pump's number, split by its tag type's format.
    auto *tag = dynamic_cast<hostkit::TagNumber *>(db.TagObject().get());
    if (!tag) {
        problems->append(QStringLiteral("the project has no tag-number object of the host kit"));
    } else {
        tag->setTagType(QStringLiteral("Qm_EqPmp"));
        const hostkit::TagTypeDefinition def = tag->definition();
        hostkit::TagNumberPrompt prompt(QStringLiteral("Edit Tag Number"), def.format, QStringLiteral("P-101A"), {});
        save(prompt, out.filePath(QStringLiteral("tag-number-prompt.png")), &written, problems);
    }

    // The equipment a motor may drive, narrowed by a search.
    QList<hostkit::TagRow> rows;
    QString error;
    if (!hostkit::readTagRegister(db, &rows, &error)) {
        problems->append(QStringLiteral("the tag register cannot be read: %1").arg(error));
        return written;
    }
    const hostkit::TagFilter equipment(QStringLiteral("QM_EQ*"));
    QList<hostkit::TagRow> offered;
    for (const hostkit::TagRow &r : rows)
        if (equipment.matches(r.tagType)) offered.append(r);
    hostkit::TagPickerDialog picker(offered);
    picker.setSearchText(QStringLiteral("10"));
    save(picker, out.filePath(QStringLiteral("tag-picker.png")), &written, problems);
    return written;
}

} // namespace cli
