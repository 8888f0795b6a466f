/*
 * Runs the one scene named on the command line and prints its figures, indented by nesting or,
 * with --json, as the scene's own JSON text. A wrong command line ends with status 2, an exception
 * from the scene with 1.
 */
#include <iostream>

#include "scene.h"
#include "wire/json.h"

namespace {

void PrintFigures(const Json& figures, const std::string& indent) {
    for (const auto& [name, value] : figures.Members()) {
        std::cout << indent << name.toStdString() << ": " << value.Utf8() << '\n';
        PrintFigures(value, indent + "  ");
    }
}

int Usage() {
    std::cerr << "usage: interlock-bench SCENE [--json]\nscenes:";
    for (const auto& [name, run] : BenchScene::All()) std::cerr << ' ' << name;
    std::cerr << '\n';
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const bool asJson = argc == 3 && argv[2] == std::string_view("--json");
    // The name is checked here, so that the lookup below meets only scenes that exist.
    if ((argc != 2 && !asJson) || !BenchScene::All().contains(argv[1])) return Usage();

    try {
        const std::string figures = BenchScene::All()[argv[1]]().Text();
        if (asJson) {
            std::cout << figures << '\n';
        } else {
            PrintFigures(Json::Parse(figures), "");
        }
    } catch (const std::exception& error) {
        std::cerr << "interlock-bench: " << error.what() << '\n';
        return 1;
    }
}
