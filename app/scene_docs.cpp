#include "app/scene_docs.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace fg {

namespace {

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

// Written by appends: GCC 12 at -O3 misjudges chains of "literal" + string (-Wrestrict).
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    out += text;
    out += '"';
    return out;
}

// "[a, b, ...]".
std::string Bracketed(const std::vector<std::string>& items) {
    std::string out = "[";
    for (const std::string& item : items) {
        if (out.size() > 1) out += ", ";
        out += item;
    }
    out += ']';
    return out;
}

std::string DefaultText(const FieldInfo& f, const Component& c) {
    FieldValue v = f.get(c);
    switch (f.kind) {
        case FieldKind::Bool:
            return std::get<bool>(v) ? "true" : "false";
        case FieldKind::Int:
            return std::to_string(std::get<int>(v));
        case FieldKind::Float:
            return Num(std::get<float>(v));
        case FieldKind::String:
            return "\"" + std::get<std::string>(v) + "\"";
        case FieldKind::TextList: {
            std::vector<std::string> quoted;
            for (const std::string& text : std::get<std::vector<std::string>>(v))
                quoted.push_back(Quoted(text));
            return Bracketed(quoted);
        }
        case FieldKind::Vector2: {
            auto p = std::get<Vector2>(v);
            return Bracketed({Num(p.x), Num(p.y)});
        }
        case FieldKind::Vector3: {
            auto p = std::get<Vector3>(v);
            return Bracketed({Num(p.x), Num(p.y), Num(p.z)});
        }
        case FieldKind::Rect: {
            auto r = std::get<Rect>(v);
            return Bracketed({Num(r.x), Num(r.y), Num(r.width), Num(r.height)});
        }
        case FieldKind::Color: {
            auto k = std::get<Color>(v);
            return Bracketed({Num(k.r), Num(k.g), Num(k.b), Num(k.a)});
        }
        case FieldKind::Enum: {
            int i = std::get<int>(v);
            return i >= 0 && i < int(f.enumNames.size()) ? "\"" + f.enumNames[i] + "\""
                                                         : std::to_string(i);
        }
        case FieldKind::ComponentList:
            return "[]";
        default:
            return "none";
    }
}

std::string KindText(const FieldInfo& f) {
    std::string kind(FieldKindName(f.kind));
    if (f.kind == FieldKind::Enum) {
        kind = "one of";
        for (std::size_t i = 0; i < f.enumNames.size(); ++i)
            kind += (i ? ", " : " ") + f.enumNames[i];
    }
    if (!f.refType.empty()) kind += " " + f.refType;
    return kind;
}

std::string RangeText(const FieldInfo& f) {
    if (f.kind == FieldKind::TextList)
        return "at most " + std::to_string(kMaxTextListEntries) + " entries";
    return f.limits.Text();
}

}  // namespace

std::string ComponentReference(const TypeRegistry& types) {
    std::ostringstream out;
    for (const TypeInfo* t : types.all()) {
        out << "### " << t->name << "\n\n" << t->doc << "\n\n";
        auto sample = t->create();
        if (t->fields.empty()) {
            out << "No fields.\n\n";
        } else {
            out << "| field | kind | default | unit | range | meaning |\n"
                   "|---|---|---|---|---|---|\n";
            for (const FieldInfo& f : t->fields)
                out << "| `" << f.name << "` | " << KindText(f) << " | `" << DefaultText(f, *sample)
                    << "` | " << f.unit << " | " << RangeText(f) << " | " << f.doc << " |\n";
            out << "\n";
        }
        if (!t->operations.empty()) {
            out << "Operations (timed calls, button actions):";
            for (const OperationBase* op : t->operations)
                out << " `" << t->name << "." << op->name() << "`";
            out << "\n\n";
        }
        if (!t->operationsWithArgument.empty()) {
            out << "Operations with an argument (a script's `call`, a button's action):";
            const char* separator = " ";
            for (const OperationWithArgumentBase* op : t->operationsWithArgument) {
                out << separator << "`" << t->name << "." << op->name() << "` with "
                    << op->parameter();
                separator = "; ";
            }
            out << "\n\n";
        }
    }
    return out.str();
}

}  // namespace fg
