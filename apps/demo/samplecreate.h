#pragma once
// Creating the sample project from the browser, its steps shown in a progress dialog.
#include <QString>

class QProgressDialog;

namespace browser {

// Writes the sample project into dir, each step's text and count shown in progress (which the caller owns
// and shows); false and *error when it cannot be written (nothing half-made is left).
bool createSampleProject(const QString &dir, QProgressDialog &progress, QString *error);

} // namespace browser
