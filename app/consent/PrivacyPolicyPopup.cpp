/*
 * Runs the consent form from opening to confirmation. Open stores the two addresses and the
 * confirm action, then activates the object; start launches a routine that fills in the texts,
 * hides the form for a frame and connects the boxes and buttons. Ticks feed one shared counter
 * that switches the OK button, and pressing OK runs the stored action once. Meanwhile update keeps
 * fitting the rows and the background to the measured text widths.
 */
#include "app/consent/PrivacyPolicyPopup.h"

#include <algorithm>

#include "app/core/Util.h"
#include "app/native/NativeManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/ui/Button.h"
#include "engine/render/ui/CanvasGroup.h"
#include "engine/render/ui/RectTransform.h"
#include "engine/render/ui/Text.h"
#include "engine/render/ui/Toggle.h"

namespace lw::app {

LW_REGISTER_COMPONENT(PrivacyPolicyPopup);

namespace {

// One language's wording; `read` goes on both page buttons.
struct FormTexts {
    const char *title, *service, *policy, *read, *ok;
};

constexpr FormTexts kKorean{"서비스 약관 / 개인정보 보호정책", "서비스 이용 약관 동의 (필수)",
                            "개인정보 수집 및 이용 동의 (필수)", "읽기", "확인"};
constexpr FormTexts kEnglish{"Terms of Service/Privacy Policy",
                             "I've read and accept the Terms of Service (Required)",
                             "I've read and accept the Privacy Policy (Required)", "read", "OK"};

constexpr int kBothTicked = 2;

// A handle that yields no text is skipped, so a label may be left unassigned.
void setText(Handle<Text>& h, const char* text) {
    if (Text* t = h.get()) t->setText(text);
}

// Keeps the current height; a null rectangle is ignored.
void setWidth(RectTransform* rt, float w) {
    if (rt) rt->setSize({w, rt->size().y});
}

}  // namespace

void PrivacyPolicyPopup::fields(Fields<PrivacyPolicyPopup>& f) {
    f("service", &PrivacyPolicyPopup::service)("policy", &PrivacyPolicyPopup::policy)(
        "serviceRead", &PrivacyPolicyPopup::serviceRead)(
        "policyRead", &PrivacyPolicyPopup::policyRead)("btnOk", &PrivacyPolicyPopup::btnOk)(
        "okText", &PrivacyPolicyPopup::okText)("canvasGroup", &PrivacyPolicyPopup::canvasGroup)(
        "isUpdateRefresh", &PrivacyPolicyPopup::isUpdateRefresh)("bg", &PrivacyPolicyPopup::bg)(
        "serviceForm", &PrivacyPolicyPopup::serviceForm)(
        "serviceText", &PrivacyPolicyPopup::serviceText)("privacyForm",
                                                         &PrivacyPolicyPopup::privacyForm)(
        "privacyText", &PrivacyPolicyPopup::privacyText)("txtTitle", &PrivacyPolicyPopup::txtTitle)(
        "txtServiceContent", &PrivacyPolicyPopup::txtServiceContent)(
        "txtPolicyContent", &PrivacyPolicyPopup::txtPolicyContent)(
        "txtServiceBtn", &PrivacyPolicyPopup::txtServiceBtn)(
        "txtPolicyBtn", &PrivacyPolicyPopup::txtPolicyBtn)("activeTextColor",
                                                           &PrivacyPolicyPopup::activeTextColor)(
        "inactiveTextColor", &PrivacyPolicyPopup::inactiveTextColor);
}

void PrivacyPolicyPopup::Open(const std::string& serviceUrl, const std::string& privacyUrl,
                              std::function<void()> onConfirm) {
    _serviceUrl = serviceUrl;
    _privacyUrl = privacyUrl;
    _onConfirm = std::move(onConfirm);
    // Activated last, so whatever activation sets off finds the addresses and the action in place.
    gameObject()->setActive(true);
}

void PrivacyPolicyPopup::OpenURL(const std::string& url) {
    NativeManager::NativeBridge()->OpenWebView(url);
}

void PrivacyPolicyPopup::start() {
    // The group may be unassigned: the one on this object is used, else one is added, so startForm
    // has an alpha to change.
    if (!canvasGroup.get()) {
        CanvasGroup* g = getComponent<CanvasGroup>();
        canvasGroup = Handle<CanvasGroup>(g ? g : gameObject()->addComponent<CanvasGroup>());
    }
    startRoutine(startForm());
}

Routine PrivacyPolicyPopup::startForm() {
    const Util* util = Util::findInstance();
    // Without a Util, or with any is_korean value but 1, the form is in English.
    const FormTexts& t = util && util->is_korean == 1 ? kKorean : kEnglish;
    setText(txtTitle, t.title);
    setText(txtServiceContent, t.service);
    setText(txtPolicyContent, t.policy);
    setText(txtServiceBtn, t.read);
    setText(txtPolicyBtn, t.read);
    setText(okText, t.ok);
    // The first frame lays the texts out; the form shows once it has its width.
    if (CanvasGroup* g = canvasGroup.get()) g->setAlpha(0);
    co_await waitEndOfFrame();
    // The handle is read again after the wait, as a pointer kept across it could have gone stale.
    if (CanvasGroup* g = canvasGroup.get()) g->setAlpha(1);
    // Both boxes share one handler, which learns only on or off and not which box changed.
    for (Toggle* box : {service.get(), policy.get()}) {
        if (box) box->onValueChanged.add([this](bool on) { OnValueChangeToggle(on); });
    }
    // The address is read when the button is pressed, so one stored by a later Open is used
    // without connecting again.
    if (Button* b = serviceRead.get()) b->onClick.add([this] { OpenURL(_serviceUrl); });
    if (Button* b = policyRead.get()) b->onClick.add([this] { OpenURL(_privacyUrl); });
    if (Button* b = btnOk.get()) b->onClick.add([this] { OnButtonOk(); });
    setOkActive(false);
}

void PrivacyPolicyPopup::setOkActive(bool on) {
    if (Button* b = btnOk.get()) b->interactable = on;
    if (Text* t = okText.get()) t->color = on ? activeTextColor : inactiveTextColor;
}

// Ticking one box takes the count from 0 to 1 and OK stays off; the second makes it 2 and OK turns
// on; unticking either goes back to 1 and off. This relies on both boxes starting unticked and on
// one call per real change.
void PrivacyPolicyPopup::OnValueChangeToggle(bool isOn) {
    _toggleOnCount += isOn ? 1 : -1;
    setOkActive(_toggleOnCount == kBothTicked);
}

void PrivacyPolicyPopup::OnButtonOk() {
    setOkActive(false);
    if (_onConfirm) {
        // Moved out and emptied before the call, so a second press finds nothing to run, and an
        // action that calls Open again does not lose its new one.
        auto call = std::move(_onConfirm);
        _onConfirm = nullptr;
        call();
    }
}

void PrivacyPolicyPopup::update() {
    if (!isUpdateRefresh) return;
    RectTransform* st = serviceText.get();
    RectTransform* pt = privacyText.get();
    if (!st || !pt) return;
    // The texts' own widths, so a long line widens its row rather than wrapping.
    auto textWidth = [](RectTransform* rt, TextWidth& cache) {
        auto* text = rt->gameObject()->getComponent<Text>();
        return text ? cache.of(*text) : rt->size().x;
    };
    // The wider text sizes both rows. Texts of 500 and 540 with the service text at x 40 give 540
    // + 40 + 94 = 674, above 660, so both rows become 674 and the background 768.
    const float w = std::max(textWidth(st, _serviceWidth), textWidth(pt, _privacyWidth)) +
                    st->anchoredPosition().x + TEXT_PADDING;
    // Up to the minimum the rows keep the width they have; they are not set to it.
    if (w > FORM_WIDTH_MIN) {
        setWidth(serviceForm.get(), w);
        setWidth(privacyForm.get(), w);
    }
    if (RectTransform* form = serviceForm.get()) setWidth(bg.get(), form->size().x + TEXT_PADDING);
}

void PrivacyPolicyPopup::onDestroy() {
    // The listeners hold `this`, so they must not outlive the component.
    for (Toggle* box : {service.get(), policy.get()}) {
        if (box) box->onValueChanged.clear();
    }
    for (Button* b : {serviceRead.get(), policyRead.get(), btnOk.get()}) {
        if (b) b->onClick.clear();
    }
}

}  // namespace lw::app
