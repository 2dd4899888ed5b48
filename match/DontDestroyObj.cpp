#include "match/DontDestroyObj.h"

namespace fg {

const TypeInfo& DontDestroyObj::Type() {
    static const TypeInfo type =
        TypeBuilder<DontDestroyObj>("DontDestroyObj", "Keeps its object across scene loads.")
            .Build();
    return type;
}

}  // namespace fg
