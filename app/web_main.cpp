// The game in a web page: the native executable's session (app/GameApp.h) with the page's
// canvas as its window, stepped on the browser's animation frames.
//
// The page's query string takes a few of the command line's flags, "?autoplay&seed=3":
// autoplay, mute, seed=N, frames=N and scene=NAME. Progress is kept in the browser's storage
// (the settings of the folder /stackrun), written by one tab at a time: a tab that takes over
// saving from one that closed (web/index.html) goes on from the stored values once the run in
// play is over. Log lines go to the page's console; the page reads Module.stackrunFrames
// (frames run so far), Module.stackrunOver (the session ended), Module.stackrunScenes (the
// scene names ?scene= takes), Module.stackrunFirstFrameMs (when the first frame's callback
// ended, on the page's clock: milliseconds from its navigation start) and
// Module.stackrunFirstFrameShownMs (when the next animation frame began: it was on screen by then).
//
// The page records its session: F9, or five quick taps in the top-left corner, saves the
// session so far as a recording (a download, also kept in Module.stackrunRecording), and
// ?script=URL plays one back (fetched from the page's own site or a data: address).
#include <emscripten/emscripten.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameApp.h"
#include "app/Options.h"
#include "content/Content.h"
#include "platform/core/Debug.h"

namespace {

// clang-format off
EM_JS(char*, stackrun_page_query, (), {
    const search = window.location.search;
    const text = search.startsWith("?") ? search.substring(1) : search;
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// A session that cannot start says why on the page as well as in the console.
EM_JS(void, stackrun_page_error, (const char* text), {
    const box = document.createElement("div");
    box.id = "error";
    box.textContent = UTF8ToString(text);
    box.style.cssText = "position:absolute;left:8%;right:8%;top:40%;color:#f88;font:16px sans-serif;text-align:center";
    document.body.appendChild(box);
});
// The scenes the build has, for the page's tests: "Runner\nHole...".
EM_JS(void, stackrun_page_scenes, (const char* names), {
    Module.stackrunScenes = UTF8ToString(names).split("\n");
});
// The save request: F9, or five taps within two seconds in the top-left corner (hidden, for a
// phone without keys).
EM_JS(void, stackrun_page_listen_for_save, (), {
    Module.stackrunSaveWanted = false;
    window.addEventListener("keydown", (e) => { if (e.code === "F9") Module.stackrunSaveWanted = true; });
    let taps = [];
    window.addEventListener("pointerdown", (e) => {
        if (e.clientX > 60 || e.clientY > 60) return;
        const now = performance.now();
        taps = taps.filter((t) => now - t < 2000).concat([now]);
        if (taps.length >= 5) { taps = []; Module.stackrunSaveWanted = true; }
    });
});
EM_JS(int, stackrun_page_save_wanted, (), {
    const wanted = Module.stackrunSaveWanted;
    Module.stackrunSaveWanted = false;
    return wanted ? 1 : 0;
});
EM_JS(void, stackrun_page_download, (const char* text, const char* name), {
    const content = UTF8ToString(text);
    Module.stackrunRecording = content;
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([content], {type: "text/plain"}));
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
});
// The text at `url` (synchronously: the session opens with it), or null with the reason logged.
EM_JS(char*, stackrun_page_fetch, (const char* url), {
    try {
        const request = new XMLHttpRequest();
        request.open("GET", UTF8ToString(url), false);
        request.send();
        if (request.status !== 200 && request.status !== 0) throw new Error("status " + request.status);
        const size = lengthBytesUTF8(request.responseText) + 1;
        const out = _malloc(size);
        stringToUTF8(request.responseText, out, size);
        return out;
    } catch (e) {
        console.error("stackrun: cannot fetch the script: " + e);
        return 0;
    }
});
EM_JS(void, stackrun_page_frames, (int frames, int over), {
    Module.stackrunFrames = frames;
    Module.stackrunOver = over !== 0;
});
// The browser shows a frame once its callback returns, so by the time the next animation
// frame's callbacks run, the first frame is on screen.
EM_JS(void, stackrun_page_first_frame, (), {
    Module.stackrunFirstFrameMs = performance.now();
    requestAnimationFrame(function() { Module.stackrunFirstFrameShownMs = performance.now(); });
    if (Module.onFirstFrame) Module.onFirstFrame();
});
// Whether the page took the saver's lock over since the last call.
EM_JS(int, stackrun_page_saver_taken, (), {
    const taken = Module.stackrunSaverTaken === true;
    Module.stackrunSaverTaken = false;
    return taken ? 1 : 0;
});
// clang-format on

// %XX and '+' of a query value.
std::string DecodeQueryValue(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < value.size() &&
                   std::isxdigit(static_cast<unsigned char>(value[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(value[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(value.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// The script named by ?script=, copied into the page's own files for --script; "" when none.
std::string FetchScript(const std::string& url, std::string& error) {
    if (url.empty()) return {};
    char* text = stackrun_page_fetch(url.c_str());
    if (!text) {
        error = "cannot fetch the script " + url;
        return {};
    }
    const std::string path = "/tmp/page-script.txt";
    std::ofstream(path, std::ios::binary) << text;
    std::free(text);
    return path;
}

// Only flags that mean something in a page, never files: the page's files are its own.
std::vector<std::string> ArgumentsFromQuery(std::string_view query, std::string& scriptUrl) {
    static constexpr std::string_view allowed[] = {"autoplay", "mute", "seed", "frames", "scene"};
    std::vector<std::string> args;
    std::size_t start = 0;
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        const std::string_view item = query.substr(start, end - start);
        const std::size_t eq = item.find('=');
        const std::string_view name = item.substr(0, eq);
        bool known = false;
        for (const std::string_view a : allowed)
            known = known || a == name;
        if (name == "script" && eq != std::string_view::npos) {
            scriptUrl = DecodeQueryValue(item.substr(eq + 1));
        } else if (known) {
            args.push_back("--" + std::string(name));
            if (eq != std::string_view::npos) args.emplace_back(item.substr(eq + 1));
        } else if (!name.empty()) {
            std::cerr << "stackrun: the page ignores '" << name << "'\n";
        }
        start = end + 1;
    }
    return args;
}

std::unique_ptr<stackrun::GameSession>& Session() {
    static std::unique_ptr<stackrun::GameSession> session; // lives as long as the page
    return session;
}

} // namespace

int main() {
    std::string scenes;
    for (const std::string& name : content::SceneNames())
        scenes += (scenes.empty() ? "" : "\n") + name;
    stackrun_page_scenes(scenes.c_str());
    char* query = stackrun_page_query();
    std::string scriptUrl, fetchError;
    std::vector<std::string> args = ArgumentsFromQuery(query, scriptUrl);
    std::free(query);
    if (const std::string script = FetchScript(scriptUrl, fetchError); !script.empty()) {
        args.push_back("--script");
        args.push_back(script);
    } else if (!fetchError.empty()) {
        std::cerr << "stackrun: " << fetchError << "\n";
        stackrun_page_error(("The game cannot start: " + fetchError).c_str());
        return 2;
    }
    stackrun::ParseResult parsed = stackrun::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "stackrun: " << parsed.error << "\n";
        stackrun_page_error(("The page's address is not understood: " + parsed.error).c_str());
        return 2;
    }
    parsed.options.dataDir = "/stackrun";
    parsed.options.assetsDir = "/assets"; // where the page's data file puts them
    // Kept in memory and offered as a download when asked; no file is written.
    parsed.options.recordFile = "session.rec";
    std::string error;
    Session() = stackrun::GameSession::Open(parsed.options, error);
    if (!Session()) {
        std::cerr << "stackrun: " << error << "\n";
        stackrun_page_error(("The game cannot start: " + error).c_str());
        return 2;
    }
    stackrun_page_listen_for_save();
    engine::WebDriver::RunOnAnimationFrames([reopen = false]() mutable {
        stackrun::GameSession& session = *Session();
        reopen = stackrun_page_saver_taken() != 0 || reopen;
        if (reopen && session.ReopenProgress()) {
            reopen = false;
            engine::Debug::Log(
                "settings: the tab that saved the progress closed; this one saves it from now on");
        }
        const bool going = session.Step();
        if (session.Frames() == 1) stackrun_page_first_frame();
        if (stackrun_page_save_wanted()) {
            stackrun_page_download(session.RecordingText().c_str(), "stackrun-session.rec");
            std::cout << "recording saved after " << session.Frames() << " frames" << std::endl;
        }
        stackrun_page_frames(session.Frames(), going ? 0 : 1);
        if (!going) {
            session.Finish();
            std::ostringstream summary;
            session.PrintSummary(summary);
            std::cout << summary.str() << std::flush;
        }
        return going;
    });
    return 0;
}
