#pragma once
// The progress meter on the screen: the caption-less form with the phase label, the caption line, the panel of
// message line, percent line and bar, and the Cancel button. Inside the compile wizard it is one of its pages;
// for any other owner it floats centred over that owner (the main window), and the enrich look gives it a
// caption bar of its own.
//
// Contract: main thread. Install with qx::Set_Meter_View_Factory(&Make_Glossary_Meter).
#include "glossary_tools/wizard/progress_meter.h"
#include "glossary_tools/wizard/qt/capless_form.h"

#include <QPointer>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace qx {

class TGlossary_Meter : public TCapless_Form {
    Q_OBJECT
public:
    explicit TGlossary_Meter(QWidget* owner);

    QLabel* phase_label() const { return phase_label_; }
    QLabel* caption_line() const { return caption_line_; }
    QLabel* message_line() const { return message_line_; }
    QLabel* percent_line() const { return percent_line_; }
    QProgressBar* meter_line() const { return meter_line_; }
    QPushButton* cancel_button() const { return cancel_; }

    // The three lines stacked under a caption bar, the caption and phase lines gone.
    void apply_enrich_look(const QString& caption);

Q_SIGNALS:
    void cancelled();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Places the controls for a form `width` pixels wide (the wizard widens its pages).
    void lay_out(int width);

    bool enrich_ = false;
    int design_height_ = 0;
    QLabel* phase_label_ = nullptr;
    QLabel* caption_line_ = nullptr;
    QFrame* panel_ = nullptr;
    QLabel* message_line_ = nullptr;
    QLabel* percent_line_ = nullptr;
    QProgressBar* meter_line_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

class GlossaryMeterView : public MeterView {
public:
    GlossaryMeterView(plat::Hwnd owner, std::function<void()> cancel);
    ~GlossaryMeterView() override;

    void set_title(const plat::ScreenText& title) override;
    void set_enrich_look(const std::string& caption) override;
    void show() override;
    void set_message(const std::string& message) override;
    void set_percent_text(const std::string& text) override;
    void set_bar(int percent) override;
    void close() override;

    TGlossary_Meter* form() const { return form_; }
    bool in_wizard() const { return in_wizard_; }

private:
    void place();

    QPointer<QWidget> owner_;
    QPointer<TGlossary_Meter> form_;
    bool in_wizard_ = false;
    bool enrich_ = false;
};

std::unique_ptr<MeterView> Make_Glossary_Meter(plat::Hwnd owner, std::function<void()> cancel);

}  // namespace qx
