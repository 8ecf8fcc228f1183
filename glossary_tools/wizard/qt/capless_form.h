#pragma once
// The caption-less page: the base of the progress meter and of the compile wizard's pages. It is made hidden,
// without border icons, as a child of its owner at (0, 0) in its design size, so the owner decides where it
// shows; only a thin line marks its edge.
//
// Contract: main thread. `Place_In_Wizard` puts a page to the right of the wizard's button column
// (Set_Wizard_Column), 3 pixels from the top, as wide as the wizard leaves, its height unchanged.
#include <QFrame>
#include <QSize>

namespace qx {

class TCapless_Form : public QFrame {
    Q_OBJECT
public:
    TCapless_Form(QWidget* owner, QSize design_size);
};

void Place_In_Wizard(QWidget* owner, QWidget* page);
// The width of the primary screen (640 when there is none).
int Screen_Width();

}  // namespace qx
