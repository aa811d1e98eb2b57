// A number entry: a field, minus / plus / clear buttons and an accept button.
#pragma once

#include <functional>

#include "platform/game_object.h"
#include "platform/ui.h"

class UIHandleNumber : public engine::Component {
public:
    engine::Ref<engine::InputField> ifTextNumber;
    int currentNumber = 0;
    std::function<void(int)> success;

    void ClickDecrease();
    void ClickIncrease();
    void ClickDelete();
    void ClickAccept();

    void Start() override;

private:
    void Show();
};

// The entry's buttons, bound in the template: `action` is "Decrease", "Increase", "Delete" or
// "Accept" of the entry above or named by `entry`.
class UIHandleNumberButton : public engine::Component {
public:
    engine::Ref<UIHandleNumber> entry;
    std::string action;

    void Start() override;
};
