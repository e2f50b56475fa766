# The compiled module corvane._core: the program's library (../src, all but main.cc), the
# drawing of corvane-plot (../tools/plot, all but main.cc) and the bindings (src/core.cc),
# built with the program's floating-point settings so that the results are its bits.
#   pip install --no-build-isolation ./python     (from the repository's top folder)
import os
from pathlib import Path

from pybind11.setup_helpers import ParallelCompile, Pybind11Extension, build_ext
from setuptools import setup

here = Path(__file__).resolve().parent
top = here.parent
if not (top / "src" / "main" / "in_process.cc").exists():
    raise SystemExit("build the package from the corvane source tree: pip install ./python")


def relative(paths):
    return sorted(os.path.relpath(p, here) for p in paths)


sources = relative(p for p in (top / "src").rglob("*.cc") if p != top / "src" / "main" / "main.cc")
sources += relative(p for p in (top / "tools" / "plot").glob("*.cc") if p.name != "main.cc")
sources.append("src/core.cc")

ParallelCompile("CORVANE_BUILD_JOBS", default=4).install()
setup(
    ext_modules=[Pybind11Extension(
        "corvane._core", sources,
        include_dirs=[str(top / "src"), str(top / "tools")],
        cxx_std=20,
        extra_compile_args=["-O2", "-ffp-contract=off", "-fno-fast-math"],
    )],
    cmdclass={"build_ext": build_ext},
)
