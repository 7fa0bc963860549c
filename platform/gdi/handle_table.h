#pragma once

// Inside the platform layer only: the objects behind one kind of handle.
// Handle numbers come from one counter for all kinds and are never reused, so
// a stale or made-up handle finds nothing. The object of a released handle is
// kept for the next new one, which saves an allocation for objects that come
// and go often, like the device contexts of every tick's read-back.

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// The tables live in the GDI state, so it is there whenever
// they hand out a handle.
std::uintptr_t nextObjectHandle();

template <typename Object>
class HandleTable {
  public:
    // The caller sets all of the object's state: it may be a reused one.
    std::uintptr_t add(Object*& object) {
        Slot& slot = freeSlot();
        slot.handle = nextObjectHandle();
        object = slot.object.get();
        return slot.handle;
    }

    Object* find(std::uintptr_t handle) const {
        for (const Slot& slot : slots_) {
            if (handle != 0 && slot.handle == handle) {
                return slot.object.get();
            }
        }
        return nullptr;
    }

    bool remove(std::uintptr_t handle) {
        for (Slot& slot : slots_) {
            if (handle != 0 && slot.handle == handle) {
                slot.handle = 0;
                return true;
            }
        }
        return false;
    }

    template <typename Predicate>
    bool any(Predicate predicate) const {
        for (const Slot& slot : slots_) {
            if (slot.handle != 0 && predicate(*slot.object)) {
                return true;
            }
        }
        return false;
    }

    void clear() { slots_.clear(); }

  private:
    struct Slot {
        std::uintptr_t handle = 0;
        std::unique_ptr<Object> object;
    };

    Slot& freeSlot() {
        for (Slot& slot : slots_) {
            if (slot.handle == 0) {
                return slot;
            }
        }
        slots_.push_back(Slot{0, std::make_unique<Object>()});
        return slots_.back();
    }

    std::vector<Slot> slots_;
};

}  // namespace platform
