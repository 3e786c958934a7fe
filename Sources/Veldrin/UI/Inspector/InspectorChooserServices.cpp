#include "Veldrin/UI/Inspector/InspectorChooserServices.h"

#include <QApplication>
#include <QHBoxLayout>

#include "Veldrin/UI/Inspector/AppChooserDialog.h"
#include "Veldrin/UI/Inspector/AppChooserWidget.h"
#include "Veldrin/UI/Inspector/HueResourceChooserWidget.h"
#include "Veldrin/UI/Inspector/KeyActionFieldWidget.h"
#include "Veldrin/UI/Inspector/ShortcutChooserWidget.h"
#include "Veldrin/UI/Inspector/UAChannelChooserWidget.h"
#include "Veldrin/UI/Inspector/UAControlPickerWidget.h"
#include "Veldrin/UI/Inspector/UALearnRowWidget.h"

namespace veldrin {
namespace {

// A real chooser in a row. The widget is kept for the row's life (a recording or a learning
// run belongs to it); `refresh()` hands it the field of the control edited now.
template <typename Widget>
class RealChooser : public BoundField {
  public:
    RealChooser(Widget* widget, std::function<void(Widget&)> show)
        : widget_(widget), show_(std::move(show)) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(widget_);
        refresh();
    }

    void refresh() override { show_(*widget_); }

  private:
    Widget* widget_;
    std::function<void(Widget&)> show_;
};

template <typename Widget>
BoundField* realChooser(Widget* widget, std::function<void(Widget&)> show) {
    return new RealChooser<Widget>(widget, std::move(show));
}

template <typename T>
std::optional<CapturedField<T>> captured(const FieldBinding<T>& binding) {
    return binding.capture ? binding.capture() : std::nullopt;
}

}  // namespace

InspectorChoosers InspectorChooserServices::choosers() const {
    InspectorChoosers c;
    if (shortcuts) {
        c.shortcut = [library = shortcuts](FieldBinding<std::string> name,
                                           const std::string& placeholder, bool allowsNone) {
            return realChooser<ShortcutChooserWidget>(
                new ShortcutChooserWidget(*library),
                [name, placeholder, allowsNone](ShortcutChooserWidget& w) {
                    w.setField(captured(name), placeholder, allowsNone);
                });
        };
    }
    if (keyRecorder) {
        c.keys = [recorder = keyRecorder](std::function<std::string()> fieldID,
                                          FieldBinding<std::optional<KeyAction>> keys) {
            return realChooser<KeyActionFieldWidget>(new KeyActionFieldWidget(*recorder),
                                                     [fieldID, keys](KeyActionFieldWidget& w) {
                                                         w.setField(fieldID(), captured(keys));
                                                     });
        };
    }
    if (workspace) {
        c.app = [workspace = workspace](FieldBinding<std::string> bundleIdentifier) {
            return realChooser<AppChooserWidget>(new AppChooserWidget(*workspace),
                                                 [bundleIdentifier](AppChooserWidget& w) {
                                                     w.setField(captured(bundleIdentifier));
                                                 });
        };
        c.chooseApp = [workspace = workspace](std::function<void(const std::string&)> chosen) {
            // It belongs to the window the user chose it in.
            AppChooserDialog::choose(*workspace, std::move(chosen), QApplication::activeWindow());
        };
    }
    if (hue) {
        auto open = [show = showSettingsPage] {
            if (show) show(SettingsPage{SettingsPage::Control{ControlPage::hue}});
        };
        c.hueResource = [hue = hue, open](FieldBinding<std::string> resource) {
            return realChooser<HueResourceChooserWidget>(
                new HueResourceChooserWidget(*hue, open),
                [resource](HueResourceChooserWidget& w) { w.setField(captured(resource)); });
        };
    }
    if (uaCatalog) {
        c.uaChannel = [catalog = uaCatalog](ControlEngine& engine,
                                            std::function<std::int64_t()> id) {
            return realChooser<UAChannelChooserWidget>(
                new UAChannelChooserWidget(*catalog), [&engine, id](UAChannelChooserWidget& w) {
                    w.setMapping(CapturedMapping(engine, id()));
                });
        };
        c.uaControl = [catalog = uaCatalog](const std::string& title,
                                            FieldBinding<std::string> control,
                                            std::function<std::vector<UAControl>()> options,
                                            std::function<const UAChannel*()> channel) {
            return realChooser<UAControlPickerWidget>(
                new UAControlPickerWidget(*catalog),
                [title, control, options, channel](UAControlPickerWidget& w) {
                    auto field = captured(control);
                    if (!field) return;
                    const UAChannel* shown = channel();
                    w.setPicker(title, *field, shown ? std::optional(options()) : std::nullopt,
                                shown ? std::optional(*shown) : std::nullopt);
                });
        };
    }
    if (uaCatalog && uaLearn && uaLearnWriter) {
        c.uaLearn = [catalog = uaCatalog, session = uaLearn, writer = uaLearnWriter](
                        ControlEngine& engine, std::function<std::int64_t()> id) {
            return realChooser<UALearnRowWidget>(new UALearnRowWidget(*session, *writer, *catalog),
                                                 [&engine, id](UALearnRowWidget& w) {
                                                     w.setControl(CapturedMapping(engine, id()));
                                                 });
        };
    }
    return c;
}

}  // namespace veldrin
