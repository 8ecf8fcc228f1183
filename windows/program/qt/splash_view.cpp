#include "windows/program/qt/splash_view.h"

#include "platform/qt/ansi_text.h"
#include "platform/qt/screen_placement.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace qx {

namespace {

constexpr int kPanelWidth = 338;
constexpr int kPanelHeight = 286;
constexpr int kPictureSize[2] = {320, 240};
constexpr int kLineTop = 260;
constexpr int kLineHeight = 19;

class QtSplashView : public SplashView {
public:
    QtSplashView()
    {
        form_.setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
        form_.setAttribute(Qt::WA_ShowWithoutActivating);
        form_.setStyleSheet("background: black;");
        form_.setFixedSize(kSplashWidth, kSplashHeight);
        auto* panel = new QWidget(&form_);
        panel->setGeometry(1, 1, kPanelWidth, kPanelHeight);
        panel->setStyleSheet("background: white;");
        // The picture: the product's name set large, in place of artwork.
        auto* picture = new QLabel(QStringLiteral("Quillex"), panel);
        picture->setGeometry(10, 10, kPictureSize[0], kPictureSize[1]);
        picture->setAlignment(Qt::AlignCenter);
        QFont big(QStringLiteral("Arial"));
        big.setPixelSize(56);
        big.setBold(true);
        picture->setFont(big);
        line_ = new QLabel(panel);
        line_->setGeometry(0, kLineTop, kPanelWidth, kLineHeight);
        line_->setAlignment(Qt::AlignCenter);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(12);
        font.setBold(true);
        line_->setFont(font);
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            form_.move(area.center().x() - kSplashWidth / 2, area.center().y() - kSplashHeight / 2);
        }
    }

    void set_stay_on_top(bool on_top) override { form_.setWindowFlag(Qt::WindowStaysOnTopHint, on_top); }
    // The status holds that follow sleep on this thread: a splash only shown, not yet mapped and exposed by the
    // window system, would never be drawn before it is hidden again.
    void show() override
    {
        form_.show();
        plat::wait_until_exposed(form_);
    }
    void set_status(const plat::ScreenText& text) override
    {
        line_->setText(plat::to_qstring(text));
        form_.repaint();
        // Pending expose and paint requests are answered before the hold begins.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void hide() override { form_.hide(); }

private:
    QWidget form_;
    QLabel* line_ = nullptr;
};

}  // namespace

std::unique_ptr<SplashView> Make_Splash_View() { return std::make_unique<QtSplashView>(); }

}  // namespace qx
