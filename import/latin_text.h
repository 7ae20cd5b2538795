// The converter behind LatinText (score_reader.h). A formatter and its transcoder are costly
// to make, so one parse shares one: the score reader opens it after initialising the XML
// library and closes it before terminating it. Outside a parse each LatinText makes its own.
#pragma once

void BeginLatinConversions();
void EndLatinConversions();
