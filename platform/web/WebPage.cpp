// The page's query and test elements, through JavaScript.
#include "platform/web/WebPage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>

namespace {

// A copy of the query value in the wasm heap, or null; the caller frees it.
EM_JS(char*, QueryValueCopy, (const char* Name), {
  var value = new URLSearchParams(location.search).get(UTF8ToString(Name));
  if (value === null) return 0;
  var size = lengthBytesUTF8(value) + 1;
  var copy = _malloc(size);
  stringToUTF8(value, copy, size);
  return copy;
});

EM_JS(void, SetStateText, (const char* Text), {
  var element = document.getElementById('state');
  if (element) element.textContent = UTF8ToString(Text);
});

EM_JS(void, SetDone, (double TickMs), {
  window.mazeTickMs = TickMs;
  window.mazeDone = true;
});

EM_JS(void, CallRunEnded, (), {
  if (Module['onRunEnded']) Module['onRunEnded']();
});

struct TFreeText {
  void operator()(char* Text) const { std::free(Text); }
};

}  // namespace

std::optional<std::string> PageQueryValue(const std::string& Name) {
  const std::unique_ptr<char, TFreeText> Value(QueryValueCopy(Name.c_str()));
  if (!Value) return std::nullopt;
  return std::string(Value.get());
}

void ShowPageState(const std::string& Text) { SetStateText(Text.c_str()); }

void MarkPageDone(double TickMs) { SetDone(TickMs); }

void TellPageRunEnded() { CallRunEnded(); }
