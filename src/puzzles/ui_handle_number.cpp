/*
 * Keeps one number in step between a text field and its buttons. Typing reaches currentNumber
 * through the field's end-of-edit listener, and each button operation first ends a running edit,
 * then changes or hands over the number. Show writes the number back, so the field ends up with
 * the accepted value and not the raw typing.
 */
#include "puzzles/ui_handle_number.h"

#include <algorithm>
#include <charconv>

#include "platform/log.h"
#include "platform/prefab_fields.h"

void UIHandleNumber::Start() {
    if (engine::InputField* field = ifTextNumber.Get()) {
        field->contentType = engine::InputField::Digits;
        if (field->characterLimit <= 0) field->characterLimit = DEFAULT_DIGITS;
        field->selectAllOnFocus = true;
        engine::Ref<UIHandleNumber> self(this);
        // The listener can outlive this component, so it holds a checked reference instead of
        // `this`.
        field->onEndEdit.AddListener([self](const std::string& text) {
            if (!self) return;
            int value = 0;
            // A number too large for int comes back as an error and also leaves the count alone.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // Anything but a whole number leaves the count as it was.
            if (ec == std::errc() && end == text.data() + text.size() && !text.empty())
                self->currentNumber = std::min(value, self->MaxNumber());
            self->Show();  // "007" reads 7; an emptied field shows the count again
        });
    }
    // A starting number from the template may lie outside what the field can show.
    currentNumber = std::clamp(currentNumber, 0, MaxNumber());
    Show();
}

int UIHandleNumber::MaxNumber() const {
    const engine::InputField* field = ifTextNumber.Get();
    int digits = field && field->characterLimit > 0 ? field->characterLimit : DEFAULT_DIGITS;
    int max = 1;
    // Three digits give 1000 - 1 = 999. Nine is the cap because ten nines would overflow a 32-bit
    // int.
    for (int i = 0; i < std::min(digits, 9); ++i) max *= 10;
    return max - 1;
}

void UIHandleNumber::Show() {
    if (ifTextNumber) ifTextNumber->SetTextWithoutNotify(std::to_string(currentNumber));
}

// Relies on Deselect running the end-of-edit listener before it returns, so the callers see the
// typed number.
void UIHandleNumber::CommitTyping() {
    if (engine::InputField* field = ifTextNumber.Get(); field && field->isFocused())
        field->Deselect();
}

void UIHandleNumber::ClickDecrease() {
    CommitTyping();
    if (currentNumber > 0) --currentNumber;
    Show();
}

void UIHandleNumber::ClickIncrease() {
    CommitTyping();
    // The field shows no more digits than it takes from the keyboard.
    if (currentNumber < MaxNumber()) ++currentNumber;
    Show();
}

void UIHandleNumber::ClickDelete() {
    CommitTyping();
    currentNumber = 0;
    Show();
}

void UIHandleNumber::ClickAccept() {
    CommitTyping();
    if (success) success(currentNumber);
}

void UIHandleNumberButton::Start() {
    // An entry set in the template wins; otherwise the nearest one is taken, starting at the
    // button's own object and going up.
    UIHandleNumber* target = entry.Get();
    for (engine::Transform* t = transform(); !target && t; t = t->parent())
        target = t->gameObject()->GetComponent<UIHandleNumber>();
    auto* button = gameObject()->GetComponent<engine::Button>();
    if (!target || !button) {
        engine::Debug::LogWarning("Number button " + gameObject()->name +
                                  " has no entry or no button");
        return;
    }
    engine::Ref<UIHandleNumber> ref(target);
    std::string a = action;
    button->onClick.AddListener([ref, a] {
        UIHandleNumber* e = ref.Get();
        if (!e) return;
        if (a == "Decrease")
            e->ClickDecrease();
        else if (a == "Increase")
            e->ClickIncrease();
        else if (a == "Delete")
            e->ClickDelete();
        else if (a == "Accept")
            e->ClickAccept();
        else
            engine::Debug::LogWarning("Number button: unknown action " + a);
    });
}

WH_REGISTER_COMPONENT(UIHandleNumber, f) {
    f.Field("ifTextNumber", &UIHandleNumber::ifTextNumber);
    f.Field("currentNumber", &UIHandleNumber::currentNumber);
}

WH_REGISTER_COMPONENT(UIHandleNumberButton, f) {
    f.Field("entry", &UIHandleNumberButton::entry);
    f.Field("action", &UIHandleNumberButton::action);
}
