// Where `render`'s engraver is: Node.js on the PATH, and the folder that holds the glue
// script (engrave.js) with Verovio in its node_modules. That folder is $ZORVE_ENGRAVER when
// it is set, else the first that has the script of: beside the program (a build), its
// installed tree's share/zorve, and the share/zorve it was installed to.
#pragma once
#include <string>

namespace zcli {

extern const char kEngraverScript[];  // "engrave.js"

struct EngraverPlace {
    std::string node;    // the Node.js program
    std::string script;  // the glue script; Verovio is in node_modules beside it
};

// False with one line that says which of the two is missing and how to install it.
bool FindEngraver(EngraverPlace* place, std::string* error);

}  // namespace zcli
