// Moving a window is the compositor's interactive move, which it starts only for a press of the
// pointer's button that is still held on the window.
#pragma once

class QWidget;

// Asks for the move at once, for a press in progress. Where that press was not one the compositor
// takes (weston takes none made on a menu) or there was none (a menu item chosen by key), the
// window's next press starts the move: until then the pointer shows the move cursor, and Esc, a
// press of another button or a move that happened meanwhile end the wait.
void StartWindowMove(QWidget* window);
