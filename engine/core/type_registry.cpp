/*
 * Keeps the list of component types and finds them by name, and holds text helpers for their
 * fields: reading an argument, wording a limit, naming a field's kind. RegisterEngineTypes may run
 * once per registry, since a second run would add the same names and throw. The registry owns none
 * of the types; the descriptions it points at have to outlive it.
 */
#include "engine/core/type_registry.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/anim.h"
#include "platform/camera.h"
#include "platform/character.h"
#include "platform/kit.h"
#include "platform/nav.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/renderer.h"
#include "platform/stadium.h"
#include "platform/ui.h"

namespace fg {

void TypeRegistry::Add(const TypeInfo& type) {
    // Checked before the push, so a refused type leaves the list as it was.
    if (Find(type.name))
        throw std::logic_error("component type '" + type.name + "' is registered twice");
    mTypes.push_back(&type);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    for (const TypeInfo* t : mTypes)
        if (t->name == name) return t;
    return nullptr;
}

void TypeRegistry::ResetStatics() const {
    for (const TypeInfo* t : mTypes)
        if (t->resetStatics) t->resetStatics();
}

void RegisterEngineTypes(TypeRegistry& types) {
    for (const TypeInfo* t : {&Rigidbody::Type(), &SphereCollider::Type(), &BoxCollider::Type(),
                              &CapsuleCollider::Type(), &PlaneCollider::Type(), &Panel::Type(),
                              &Text::Type(), &Caption::Type(), &Image::Type(), &Button::Type(),
                              &Animator::Type(), &Camera::Type(), &Renderer::Type(), &Kit::Type(),
                              &Physique::Type(), &ParticleEmitter::Type(), &Stadium::Type()})
        types.Add(*t);
    for (const TypeInfo* t : {&NavMeshSurface::Type(), &NavMeshAgent::Type()}) types.Add(*t);
    for (const TypeInfo* t : {&CharacterJoint::Type(), &CharacterController::Type()}) types.Add(*t);
}

namespace {
std::string Num(double v) {
    char buf[32];
    // Gives at most six significant digits and no trailing zeros: 0.5 becomes "0.5" and 1 becomes
    // "1".
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
}  // namespace

bool ReadArgument(std::string_view text, std::string& value) {
    value = std::string(text);
    return true;
}

// Succeeds only if the whole text is a number in int's range. "12" gives 12; "12px" stops at the p
// and fails, though value is then already 12, so the result has to be looked at first. Empty text,
// a leading space or a plus sign fail too.
bool ReadArgument(std::string_view text, int& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ReadArgument(std::string_view text, float& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan", which the last test turns away.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

std::string Limits::Text() const {
    // An end that equals kNone (negated for the lower one) is open. Limits of 0 and 1 read "0 to
    // 1", or "above 0 and at most 1" when 0 itself is excluded; an upper limit of 5 alone reads
    // "at most 5", and no limits give an empty text.
    bool low = min != -kNone, high = max != kNone;
    if (low && high && minIncluded) return Num(min) + " to " + Num(max);
    std::string text;
    if (low) text = (minIncluded ? "at least " : "above ") + Num(min);
    if (high) text += (low ? " and at most " : "at most ") + Num(max);
    return text;
}

std::string_view FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "integer";
        case FieldKind::Float:
            return "number";
        case FieldKind::String:
            return "text";
        case FieldKind::TextList:
            return "list of texts";
        case FieldKind::Vector2:
            return "[x, y]";
        case FieldKind::Vector3:
            return "[x, y, z]";
        case FieldKind::Rect:
            return "[x, y, width, height]";
        case FieldKind::Color:
            return "[r, g, b] or [r, g, b, a]";
        case FieldKind::Enum:
            return "name";
        case FieldKind::Object:
            return "object";
        case FieldKind::ComponentRef:
            return "object with component";
        case FieldKind::ComponentList:
            return "list of objects with component";
        case FieldKind::Action:
            return "operation";
    }
    return "?";
}

}  // namespace fg
