/*
 * Writes the sound clips into the directory given as the one argument, with exit status 2 for a
 * wrong argument count and 1 for a reported exception.
 */
#include <exception>
#include <filesystem>
#include <iostream>

#include "catalog.hpp"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: twofloors-soundgen OUTDIR\n"
                     "writes the game's music to OUTDIR/BGM and its effects to OUTDIR/SE\n";
        return 2;
    }
    try {
        twofloors::soundgen::writeAllClips(argv[1], std::cout);
    } catch (const std::exception& error) {
        std::cerr << "twofloors-soundgen: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
