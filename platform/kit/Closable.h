#pragma once

namespace kit {

// Something the registry closes before it lets go of it: controllers end their subscriptions here.
class Closable {
public:
    virtual ~Closable() = default;
    virtual void onClose() {}
};

} // namespace kit
