// Whether a mapping-table template is a well-formed piece of a score document: elements that
// close in order, quoted attributes without repeats, character and the predefined entity
// references, comments and character sections, and only characters XML allows. Names are
// held to ASCII name characters without a namespace prefix other than "xml:", which every
// XML parser reads the same way.
#pragma once

// `text` holds the direction word in place of "%s"; a text that is not UTF-8 is refused.
bool IsWellFormedFragment(const char* text);
