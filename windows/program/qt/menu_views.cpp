/*
 * Turns menu models into Qt menus. `Build_Qt_Menu` walks a `MenuNode` tree recursively and makes
 * an action, a submenu or a separator for each item. It tags each one with the item's name, so
 * that `Update_Qt_Menu` can later match actions back to nodes by that name and apply their states
 * again. `QtMenuBar` builds one QMenu per top item under the maxi form's widget and passes clicks
 * to the menu module. Before each menu opens, it runs that item's `on_popup` handler and then
 * refreshes the states. `run_popup` builds a temporary QMenu, runs it modally and returns the
 * chosen item's name, or an empty string if nothing was picked.
 */
#include "windows/program/qt/menu_views.h"

#include "platform/qt/ansi_text.h"
#include "platform/window/qt/widget_window.h"
#include "windows/layouts/layout_forms.h"
#include "windows/program/menu_module.h"
#include "windows/program/popups_module.h"
#include "windows/program/window_services.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace qx {
namespace {

// Property that stores the item's name on every action, separators included; `Update_Qt_Menu`
// finds each action's node only through it.
constexpr const char* kItemName = "qx_item";

// The action's text: the caption, and the shortcut's text in the column the menu keeps for it. The shortcut is
// shown only: the keys reach the menu through the key road (the editor's shortcut handler), never twice.
QString action_text(const MenuNode& node)
{
    // A file's name is shown as it is written, an "&" in it as itself rather than as a mnemonic.
    QString text = node.path.empty()
                       ? plat::to_qstring(node.caption)
                       : plat::path_to_qstring(node.caption).replace(QLatin1Char('&'), QLatin1String("&&"));
    // The tab puts the shortcut's text in the menu's shortcut column, e.g. "Save" plus a tab plus
    // the key text. No key sequence is set on the action, so Qt itself does not fire it on those
    // keys.
    if (!node.shortcut.empty())
        text += QLatin1Char('\t') + plat::to_qstring(Shortcut_Text(node.shortcut));
    return text;
}

void apply_state(QAction& action, const MenuNode& node)
{
    action.setText(action_text(node));
    action.setVisible(node.visible);
    action.setEnabled(node.enabled);
    // An item is checkable only while it is checked, so an unchecked item shows no check box at
    // all.
    action.setCheckable(node.checked);
    action.setChecked(node.checked);
    // For a file item, the tooltip and status tip show its path instead of the hint.
    const QString hint = node.path.empty() ? plat::to_qstring(node.hint) : plat::path_to_qstring(node.path);
    action.setToolTip(hint);
    action.setStatusTip(hint);
}

// F1 on a highlighted item opens that item's help topic.
class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Only F1 is handled; every other event passes on unchanged.
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F1)
            return false;
        auto* menu = qobject_cast<QMenu*>(watched);
        QAction* active = menu ? menu->activeAction() : nullptr;
        if (!active)
            return false;
        // The help context that `Build_Qt_Menu` stored. 0, or no help service, lets F1 fall
        // through to the menu's own handling.
        const int context = active->property("qx_help").toInt();
        const auto& help = window_services().help_topic;
        if (context == 0 || !help)
            return false;
        // The menu closes before the help opens; returning true keeps F1 from the menu.
        menu->close();
        help(context);
        return true;
    }
};

void watch_help(QMenu& menu)
{
    // The filter is parented to the menu, so it is deleted with it.
    menu.installEventFilter(new HelpKeyFilter(&menu));
}

class QtMenuBar : public MenuBarView, public QObject {
public:
    explicit QtMenuBar(TQXMenuModule& module) : module_(module)
    {
        const TQXMaxiForm* maxi = Maxi_Form();
        QWidget* host = maxi ? plat::widget_of(maxi->Handle()) : nullptr;
        bar_ = new QMenuBar(host);
        bar_->setObjectName("MainMenu");
        // Not native, so the bar stays inside the host widget, where `place()` sets its geometry.
        bar_->setNativeMenuBar(false);
        for (MenuNode& top : module_.MainMenu.items) {
            QMenu* menu = bar_->addMenu(plat::to_qstring(top.caption));
            menu->setObjectName(plat::to_qstring(top.name));
            // The opening handler below looks the node up by this copied name each time the menu
            // opens.
            const std::string name = top.name;
            Build_Qt_Menu(*menu, top, [this](const std::string& item) { module_.Click(item); });
            // The drop-down handler sets the items' states as the menu opens.
            QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu, name] {
                if (MenuNode* node = Find_Menu_Item(module_.MainMenu, name)) {
                    if (node->on_popup)
                        node->on_popup();
                    Update_Qt_Menu(*menu, *node);
                }
            });
        }
        // Hidden until `show(true)`. The host's resize events, seen by `eventFilter`, keep the
        // bar's width matched to the host.
        bar_->setVisible(false);
        if (host)
            host->installEventFilter(this);
        place();
    }

    // `bar_` is a QPointer, so if the host has already deleted the bar, `data()` is null and the
    // delete does nothing.
    ~QtMenuBar() override { delete bar_.data(); }

    void show(bool shown) override
    {
        if (!bar_)
            return;
        place();
        bar_->setVisible(shown);
        if (shown)
            bar_->raise();
    }

    int height() const override { return bar_ ? bar_->sizeHint().height() : 0; }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize)
            place();
        return false;
    }

private:
    void place()
    {
        if (!bar_)
            return;
        QWidget* host = bar_->parentWidget();
        // A strip across the top of the host, with its height taken from the size hint, e.g. a
        // host 800 wide gives (0, 0, 800, h).
        bar_->setGeometry(0, 0, host ? host->width() : bar_->width(), height());
    }

    TQXMenuModule& module_;
    QPointer<QMenuBar> bar_;
};

std::string run_popup(MenuNode& model, plat::Point at)
{
    // A menu on the stack, freed on return. `exec` blocks until an item is picked or the menu is
    // dismissed; when dismissed, `chosen` stays empty.
    QMenu menu;
    menu.setObjectName(plat::to_qstring(model.name));
    std::string chosen;
    Build_Qt_Menu(menu, model, [&chosen](const std::string& item) { chosen = item; });
    menu.exec(QPoint(at.x, at.y));
    return chosen;
}

}  // namespace

void Build_Qt_Menu(QMenu& menu, MenuNode& node, const std::function<void(const std::string&)>& chosen)
{
    watch_help(menu);
    for (MenuNode& item : node.items) {
        if (item.is_separator()) {
            QAction* s = menu.addSeparator();
            s->setObjectName(plat::to_qstring(item.name));
            s->setProperty(kItemName, plat::to_qstring(item.name));
            s->setVisible(item.visible);
            continue;
        }
        QAction* a = nullptr;
        // An item with children becomes a submenu built recursively. Its `menuAction` carries the
        // name, help context and state like a plain action.
        if (!item.items.empty()) {
            QMenu* sub = menu.addMenu(plat::to_qstring(item.caption));
            sub->setObjectName(plat::to_qstring(item.name));
            Build_Qt_Menu(*sub, item, chosen);
            a = sub->menuAction();
        }
        else {
            a = menu.addAction(QString());
            const std::string name = item.name;
            // `chosen` is copied into the slot. In `run_popup` the copy still writes to the
            // caller's local string, which lives while `exec` runs.
            QObject::connect(a, &QAction::triggered, &menu, [chosen, name] { chosen(name); });
        }
        a->setObjectName(plat::to_qstring(item.name));
        a->setProperty(kItemName, plat::to_qstring(item.name));
        a->setProperty("qx_help", item.help_context);
        apply_state(*a, item);
    }
}

void Update_Qt_Menu(QMenu& menu, const MenuNode& node)
{
    for (QAction* a : menu.actions()) {
        // Each action is matched to the first child node carrying the same name; actions with no
        // matching node are left as they are.
        const std::string name = plat::from_qstring(a->property(kItemName).toString());
        for (const MenuNode& item : node.items) {
            if (item.name != name)
                continue;
            if (item.is_separator())
                a->setVisible(item.visible);
            else
                apply_state(*a, item);
            // Submenus are refreshed recursively from the matching child node.
            if (QMenu* sub = a->menu())
                Update_Qt_Menu(*sub, item);
            break;
        }
    }
}

void Install_Qt_Menus()
{
    Set_Menu_Bar_View_Factory([](TQXMenuModule& module) -> std::unique_ptr<MenuBarView> {
        return std::make_unique<QtMenuBar>(module);
    });
    Set_Popup_Runner(&run_popup);
}

}  // namespace qx
