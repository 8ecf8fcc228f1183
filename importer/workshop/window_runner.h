#pragma once
// How the workshop's windows are shown: each window is a plain object that a pass or action makes and hands to
// the runner of its kind. The installed backend shows it (the Importer installs its Qt windows); without one the
// scripted backend counts the windows shown and hands each to the next action a test queued, or, with none
// queued, leaves it as it is (the window closed at once). Either way the caller reads the object afterwards.
#include <functional>
#include <utility>
#include <vector>

namespace qx::imp {

template <class Window>
class Window_Runner {
public:
    using Action = std::function<void(Window&)>;

    // An empty backend goes back to the scripted one.
    void Install(Action backend) { backend_ = std::move(backend); }
    void Push_Action(Action action) { actions_.push_back(std::move(action)); }
    // The windows the scripted backend showed.
    int Shown() const { return shown_; }
    // Forgets the scripted backend's actions and count (the installed backend stays).
    void Reset()
    {
        actions_.clear();
        shown_ = 0;
    }

    void Show(Window& window)
    {
        if (backend_) {
            backend_(window);
            return;
        }
        ++shown_;
        if (actions_.empty())
            return;
        Action action = std::move(actions_.front());
        actions_.erase(actions_.begin());
        action(window);
    }

private:
    Action backend_;
    std::vector<Action> actions_;
    int shown_ = 0;
};

// The one runner of each kind of window.
template <class Window>
Window_Runner<Window>& window_runner()
{
    static Window_Runner<Window> runner;
    return runner;
}

}  // namespace qx::imp
