#pragma once
// The consent form: two required boxes (terms of service, privacy policy), each with a button
// that opens its page, and an OK button that is active only while both are ticked.
#include <functional>
#include <string>

#include "app/widgets/TextWidth.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"

namespace lw {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
class Toggle;
}  // namespace lw

namespace lw::app {

class PrivacyPolicyPopup : public Component {
    LW_COMPONENT(PrivacyPolicyPopup, Component)
public:
    static constexpr float FORM_WIDTH_MIN = 660;
    static constexpr float TEXT_PADDING = 94;

    Handle<Toggle> service, policy;
    Handle<Button> serviceRead, policyRead;
    Handle<Button> btnOk;
    Handle<Text> okText;
    Handle<CanvasGroup> canvasGroup;
    bool isUpdateRefresh = true;
    Handle<RectTransform> bg, serviceForm, serviceText, privacyForm, privacyText;
    Handle<Text> txtTitle, txtServiceContent, txtPolicyContent, txtServiceBtn, txtPolicyBtn;
    Color activeTextColor{73 / 255.f, 42 / 255.f, 21 / 255.f, 1};
    Color inactiveTextColor{129 / 255.f, 129 / 255.f, 129 / 255.f, 1};
    static void fields(Fields<PrivacyPolicyPopup>& f);

    std::string _serviceUrl, _privacyUrl;
    int _toggleOnCount = 0;
    std::function<void()> _onConfirm;

    /// Keeps the page addresses and the confirm action and shows the form.
    void Open(const std::string& serviceUrl, const std::string& privacyUrl,
              std::function<void()> onConfirm);
    /// Opens `url` in the native web view.
    void OpenURL(const std::string& url);
    void OnValueChangeToggle(bool isOn);
    void OnButtonOk();

    void start() override;
    void update() override;
    void onDestroy() override;

private:
    Routine startForm();
    TextWidth _serviceWidth, _privacyWidth;
    void setOkActive(bool on);
};

}  // namespace lw::app
