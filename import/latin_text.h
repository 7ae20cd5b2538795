// What the score reader sets up for LatinText and the attribute helpers (score_reader.h).
#pragma once

#include <xercesc/sax/AttributeList.hpp>

// A formatter and its transcoder are costly to make, so one parse shares one: the score
// reader opens it after initialising the XML library and closes it before terminating it.
// Outside a parse each LatinText makes its own.
void BeginLatinConversions();
void EndLatinConversions();

// The score reader brackets each start-tag handler with these, so that the handler's
// attribute requests are served from one pass over the element's attributes. Requests for
// any other attribute list go to that list directly.
void BeginElementAttributes(const xercesc::AttributeList& attributes);
void EndElementAttributes();
