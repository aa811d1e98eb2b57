// A number entry: a field, minus / plus / clear buttons and an accept button. The field takes
// digits only, up to its character limit (DEFAULT_DIGITS when the template sets none); the first
// digit typed replaces what is shown. What was typed counts as soon as the edit ends (Return, a
// press anywhere off the field, or any of the entry's buttons), so the buttons and the keyboard
// always work on the same number.
#pragma once

#include <functional>

#include "platform/game_object.h"
#include "platform/ui.h"

class UIHandleNumber : public engine::Component {
public:
    static constexpr int DEFAULT_DIGITS = 3;

    engine::Ref<engine::InputField> ifTextNumber;
    int currentNumber = 0;
    std::function<void(int)> success;

    void ClickDecrease();
    void ClickIncrease();
    void ClickDelete();
    void ClickAccept();

    void Start() override;

    // The largest number the field can show.
    int MaxNumber() const;

private:
    void Show();
    // Takes what is being typed, if the field is being edited.
    void CommitTyping();
};

// The entry's buttons, bound in the template: `action` is "Decrease", "Increase", "Delete" or
// "Accept" of the entry above or named by `entry`.
class UIHandleNumberButton : public engine::Component {
public:
    engine::Ref<UIHandleNumber> entry;
    std::string action;

    void Start() override;
};
