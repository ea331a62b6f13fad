/*
 * Runs the host kit's sample writer and turns its step reports into the state of a progress
 * dialog.
 */
#include "samplecreate.h"
#include "uitext.h"

#include "hostkit/sampleproject.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace browser {

bool createSampleProject(const QString &dir, QProgressDialog &progress, QString *error)
{
    // Without this the dialog would reset itself on reaching its maximum.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setCancelButton(nullptr); // the writing cannot be stopped half-way
    progress.setMinimumDuration(0);
    const bool made = hostkit::createSampleProject(
        dir, nullptr,
        [&progress](int step, int steps, const QString &text) {
            progress.setMaximum(steps);
            // Reported as a step begins, so the bar counts finished ones: step 3 of 8 shows 2.
            progress.setValue(step - 1);
            progress.setLabelText(uiText(text));
            QCoreApplication::processEvents();
        },
        error);
    if (made) progress.setValue(progress.maximum());
    return made;
}

} // namespace browser
