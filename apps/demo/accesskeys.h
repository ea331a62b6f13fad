#pragma once
// Access keys for the browser's window after its texts are translated: unique among the menu bar and the
// window's buttons, captions and tabs (each page of a tab widget with the rest of the window), and within each
// menu, from each text's own letters.
class QMainWindow;

namespace browser {

void assignAccessKeys(QMainWindow &window);

} // namespace browser
