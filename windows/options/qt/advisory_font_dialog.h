#pragma once
// The advisory font dialog: the options dialog's Fonts page opens it to pick the lists' font.
#include "windows/options/option_samples.h"

#include <QDialog>

namespace qx {

// The small font dialog of the Fonts page: faces, styles and sizes 6 to 18 with a sample.
class AdvisoryFontDialog : public QDialog {
public:
    AdvisoryFontDialog(const AdvisoryFontChoice& initial, QWidget* parent = nullptr);
    AdvisoryFontChoice choice() const;

private:
    class Parts;
    Parts* parts_;
};

}  // namespace qx
