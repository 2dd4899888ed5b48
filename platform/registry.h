// The table of a component type, declared once beside the class: the fields a scene may set
// (with their defaults, units and meanings) and the operations that can be called by name
// (timed calls, button actions). The scene loader, the report and docs/scenes.md all read it.
//
//   const TypeInfo& Player::Type() {
//       static const TypeInfo type = TypeBuilder<Player>("Player", "The ball's kicker.")
//           .Field("PlayerSpeed", &Player::PlayerSpeed, "steering gain", "", AtLeast(0))
//           .Operation(kStopKickForce)
//           .Build();
//       return type;
//   }
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace fg {

// An operation of a component type that can be called by name: a timed call or a button action.
// Declared once as a constant beside its class; the name is what logs, traces and scenes use.
class OperationBase {
public:
    constexpr explicit OperationBase(const char* name) : mName(name) {}
    const char* name() const { return mName; }
    virtual void Call(Component& target) const = 0;

protected:
    ~OperationBase() = default;

private:
    const char* mName;
};

template <class T>
class Operation final : public OperationBase {
public:
    constexpr Operation(const char* name, void (T::*fn)()) : OperationBase(name), mFn(fn) {}
    void Call(Component& target) const override { (static_cast<T&>(target).*mFn)(); }

private:
    void (T::*mFn)();
};

// An operation of one argument, called by name with the argument as text (a script's `call`,
// a button whose action gives its argument): a reward kind, a text, a number. Timed calls pass
// nothing and cannot schedule it. Declared once as a constant beside its class, as the others
// are.
class OperationWithArgumentBase {
public:
    constexpr OperationWithArgumentBase(const char* name, const char* parameter)
        : mName(name), mParameter(parameter) {}
    const char* name() const { return mName; }
    // What the argument is, for messages and docs: "a reward kind (Coins_reward, Health_reward)".
    const char* parameter() const { return mParameter; }
    // Whether `text` is an argument this operation takes.
    virtual bool Accepts(std::string_view text) const = 0;
    // Calls it with the argument read from `text`, which Accepts.
    virtual void Call(Component& target, std::string_view text) const = 0;

protected:
    ~OperationWithArgumentBase() = default;

private:
    const char* mName;
    const char* mParameter;
};

// Reads an argument of type A from text; false when the text is not one.
template <class A>
using ArgumentReader = bool (*)(std::string_view text, A& value);

// Any text.
bool ReadArgument(std::string_view text, std::string& value);
// A whole number, all of the text.
bool ReadArgument(std::string_view text, int& value);
// A finite number, all of the text.
bool ReadArgument(std::string_view text, float& value);

template <class T, class A>
class OperationWithArgument final : public OperationWithArgumentBase {
public:
    using Fn =
        std::conditional_t<std::is_same_v<A, std::string>, void (T::*)(const A&), void (T::*)(A)>;
    constexpr OperationWithArgument(const char* name, Fn fn, const char* parameter,
                                    ArgumentReader<A> read = &ReadArgument)
        : OperationWithArgumentBase(name, parameter), mFn(fn), mRead(read) {}
    bool Accepts(std::string_view text) const override {
        A value{};
        return mRead(text, value);
    }
    void Call(Component& target, std::string_view text) const override {
        A value{};
        if (mRead(text, value)) (static_cast<T&>(target).*mFn)(value);
    }

private:
    Fn mFn;
    ArgumentReader<A> mRead;
};

// A component operation bound to its target when the scene loads (a button's action): one
// without an argument, or one with the argument the scene gives, checked when it loads.
struct BoundAction {
    Handle<Component> target;
    const OperationBase* operation = nullptr;
    std::string text;  // as the scene wrote it, for messages: "InGameUi.onNextButtonPress"
    const OperationWithArgumentBase* operationWithArgument = nullptr;
    std::string argument;  // what operationWithArgument is called with

    // Calls the operation; does nothing if unbound or the target is gone.
    void operator()() const {
        Component* c = target.Get();
        if (!c) return;
        if (operation) operation->Call(*c);
        if (operationWithArgument) operationWithArgument->Call(*c, argument);
    }
};

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    TextList,  // std::vector<std::string>, written as a list of texts
    Vector2,
    Vector3,
    Rect,
    Color,
    Enum,           // an integer stored as one of a list of names
    Object,         // Handle<GameObject>, written as the object's name
    ComponentRef,   // Handle<T>, written as the name of an object carrying a T
    ComponentList,  // std::vector<Handle<T>>, written as a list of object names
    Action,         // BoundAction: "Type.operation" or {"target", "call", "argument"}
};
std::string_view FieldKindName(FieldKind kind);

// A field value as the scene loader hands it over, already checked against the field's kind.
using FieldValue =
    std::variant<bool, int, float, std::string, std::vector<std::string>, Vector2, Vector3, Rect,
                 Color, GameObject*, Component*, std::vector<Component*>, BoundAction>;

// The most entries a list-of-texts field takes from a scene.
constexpr std::size_t kMaxTextListEntries = 64;

// The numbers an integer or number field accepts, or each coordinate of a vector field. Every
// number a scene gives is finite and fits its field's type; limits narrow that further.
struct Limits {
    static constexpr double kNone = std::numeric_limits<double>::infinity();
    double min = -kNone;
    double max = kNone;
    bool minIncluded = true;

    bool Admits(double v) const { return (minIncluded ? v >= min : v > min) && v <= max; }
    bool none() const { return min == -kNone && max == kNone; }
    // "0 to 100", "above 0 and at most 1e+06", "at least 0"; empty without limits.
    std::string Text() const;
};
constexpr Limits Between(double min, double max) {
    return {min, max, true};
}
constexpr Limits AtLeast(double min, double max = Limits::kNone) {
    return {min, max, true};
}
constexpr Limits Above(double min, double max = Limits::kNone) {
    return {min, max, false};
}

struct FieldInfo {
    std::string name;
    FieldKind kind;
    std::string doc;
    std::string unit;
    Limits limits;                       // Int, Float, Vector2, Vector3
    std::vector<std::string> enumNames;  // Enum: the name of each value, from 0
    std::string refType;                 // ComponentRef, ComponentList: the component type
    // ComponentRef, ComponentList: the component of refType on an object, or null.
    Component* (*findOn)(GameObject&) = nullptr;
    std::function<void(Component&, const FieldValue&)> set;
    std::function<FieldValue(const Component&)> get;
};

struct TypeInfo {
    std::string name;
    std::string doc;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<const OperationBase*> operations;
    std::vector<const OperationWithArgumentBase*> operationsWithArgument;
    // The types it extends, nearest first: a name under which its components are found too.
    std::vector<std::string> bases;
    bool usesUpdate = false;
    bool usesFixedUpdate = false;
    // Puts the type's process-wide fields back to their launch values; null if it has none.
    void (*resetStatics)() = nullptr;

    const FieldInfo* FindField(std::string_view n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const OperationBase* FindOperation(std::string_view n) const {
        for (auto* op : operations)
            if (op->name() == n) return op;
        return nullptr;
    }
    const OperationWithArgumentBase* FindOperationWithArgument(std::string_view n) const {
        for (auto* op : operationsWithArgument)
            if (op->name() == n) return op;
        return nullptr;
    }
    // This type, or one it extends, is called `n`.
    bool IsOrExtends(std::string_view n) const {
        if (name == n) return true;
        for (auto& b : bases)
            if (b == n) return true;
        return false;
    }
};

namespace detail {

template <class V>
struct FieldTraits;
#define FG_PLAIN_FIELD(Type, Kind)                         \
    template <>                                            \
    struct FieldTraits<Type> {                             \
        static constexpr FieldKind kind = FieldKind::Kind; \
    };
FG_PLAIN_FIELD(bool, Bool)
FG_PLAIN_FIELD(int, Int)
FG_PLAIN_FIELD(float, Float)
FG_PLAIN_FIELD(std::string, String)
FG_PLAIN_FIELD(std::vector<std::string>, TextList)
FG_PLAIN_FIELD(Vector2, Vector2)
FG_PLAIN_FIELD(Vector3, Vector3)
FG_PLAIN_FIELD(Rect, Rect)
FG_PLAIN_FIELD(Color, Color)
FG_PLAIN_FIELD(BoundAction, Action)
#undef FG_PLAIN_FIELD
template <>
struct FieldTraits<Handle<GameObject>> {
    static constexpr FieldKind kind = FieldKind::Object;
};
template <class U>
struct FieldTraits<Handle<U>> {
    static constexpr FieldKind kind = FieldKind::ComponentRef;
};
template <class U>
struct FieldTraits<std::vector<Handle<U>>> {
    static constexpr FieldKind kind = FieldKind::ComponentList;
};

template <class U>
Component* FindOn(GameObject& o) {
    return o.GetComponent<U>();
}

}  // namespace detail

template <class T>
class TypeBuilder {
public:
    TypeBuilder(std::string name, std::string doc) {
        mType.name = std::move(name);
        mType.doc = std::move(doc);
        mType.create = [] { return std::unique_ptr<Component>(new T()); };
        mType.usesUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        mType.usesFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    }

    // Fields and operations of a base class's table, for types that extend another type.
    TypeBuilder& Inherit(const TypeInfo& base) {
        for (auto& f : base.fields) mType.fields.push_back(f);
        for (auto* op : base.operations) mType.operations.push_back(op);
        for (auto* op : base.operationsWithArgument) mType.operationsWithArgument.push_back(op);
        mType.bases.push_back(base.name);
        for (auto& b : base.bases) mType.bases.push_back(b);
        return *this;
    }

    // A field a scene may set. V is bool, int, float, std::string, std::vector<std::string>,
    // Vector2, Vector3, Rect, Color, BoundAction, Handle<GameObject>, Handle<SomeComponent> or a
    // vector of the latter. `limits` bound an int or float field, or each coordinate of a vector.
    template <class V, class C>
    TypeBuilder& Field(std::string name, V C::*member, std::string doc, std::string unit = "",
                       Limits limits = {}) {
        FieldInfo f = Describe(std::move(name), std::move(doc), std::move(unit));
        using Traits = detail::FieldTraits<V>;
        f.kind = Traits::kind;
        constexpr bool kNumbers =
            Traits::kind == FieldKind::Int || Traits::kind == FieldKind::Float ||
            Traits::kind == FieldKind::Vector2 || Traits::kind == FieldKind::Vector3;
        if (!kNumbers && !limits.none())
            throw std::logic_error(mType.name + ": field '" + f.name + "' takes no limits");
        f.limits = limits;
        if constexpr (Traits::kind == FieldKind::ComponentRef) {
            using U = std::remove_pointer_t<decltype(std::declval<V>().Get())>;
            f.refType = U::Type().name;
            f.findOn = &detail::FindOn<U>;
            f.set = [member](Component& c, const FieldValue& v) {
                Self(c).*member = Handle<U>(static_cast<U*>(std::get<Component*>(v)));
            };
            f.get = [member](const Component& c) -> FieldValue {
                return static_cast<Component*>((Self(c).*member).Get());
            };
        } else if constexpr (Traits::kind == FieldKind::ComponentList) {
            using U = std::remove_pointer_t<decltype(std::declval<V>().front().Get())>;
            f.refType = U::Type().name;
            f.findOn = &detail::FindOn<U>;
            f.set = [member](Component& c, const FieldValue& v) {
                auto& list = Self(c).*member;
                list.clear();
                for (Component* item : std::get<std::vector<Component*>>(v))
                    list.push_back(Handle<U>(static_cast<U*>(item)));
            };
            f.get = [member](const Component& c) -> FieldValue {
                std::vector<Component*> out;
                for (auto& h : Self(c).*member) out.push_back(h.Get());
                return out;
            };
        } else if constexpr (Traits::kind == FieldKind::Object) {
            f.set = [member](Component& c, const FieldValue& v) {
                Self(c).*member = Handle<GameObject>(std::get<GameObject*>(v));
            };
            f.get = [member](const Component& c) -> FieldValue { return (Self(c).*member).Get(); };
        } else {
            f.set = [member](Component& c, const FieldValue& v) {
                Self(c).*member = std::get<V>(v);
            };
            f.get = [member](const Component& c) -> FieldValue { return Self(c).*member; };
        }
        mType.fields.push_back(std::move(f));
        return *this;
    }

    // An enumeration field, stored as an integer and written in scenes as one of `names`.
    template <class E, class C>
    TypeBuilder& EnumField(std::string name, E C::*member, std::vector<std::string> names,
                           std::string doc) {
        static_assert(std::is_enum_v<E>);
        FieldInfo f = Describe(std::move(name), std::move(doc), "");
        f.kind = FieldKind::Enum;
        f.enumNames = std::move(names);
        f.set = [member](Component& c, const FieldValue& v) {
            Self(c).*member = static_cast<E>(std::get<int>(v));
        };
        f.get = [member](const Component& c) -> FieldValue {
            return static_cast<int>(Self(c).*member);
        };
        mType.fields.push_back(std::move(f));
        return *this;
    }

    // An operation callable by name. One without an argument and one with may share a name (a
    // call picks by whether it gives an argument; timed calls take the one without); two of
    // one kind may not.
    TypeBuilder& Operation(const OperationBase& op) {
        if (mType.FindOperation(op.name())) RefuseSecond(op.name());
        mType.operations.push_back(&op);
        return *this;
    }
    TypeBuilder& Operation(const OperationWithArgumentBase& op) {
        if (mType.FindOperationWithArgument(op.name())) RefuseSecond(op.name());
        mType.operationsWithArgument.push_back(&op);
        return *this;
    }

    TypeBuilder& ResetStatics(void (*reset)()) {
        mType.resetStatics = reset;
        return *this;
    }

    TypeInfo Build() { return std::move(mType); }

private:
    static T& Self(Component& c) { return static_cast<T&>(c); }
    static const T& Self(const Component& c) { return static_cast<const T&>(c); }

    [[noreturn]] void RefuseSecond(std::string_view name) const {
        throw std::logic_error(mType.name + ": operation '" + std::string(name) +
                               "' is registered twice");
    }

    FieldInfo Describe(std::string name, std::string doc, std::string unit) {
        if (mType.FindField(name))
            throw std::logic_error(mType.name + ": field '" + name + "' is registered twice");
        FieldInfo f;
        f.name = std::move(name);
        f.doc = std::move(doc);
        f.unit = std::move(unit);
        return f;
    }

    TypeInfo mType;
};

}  // namespace fg
