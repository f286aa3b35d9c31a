# Starts Debian's Orca as its own program file does, for a test on a session of its own:
#     python3 orcalauncher.py /usr/bin/orca [Orca's options]
# with two changes, both for tests. Orca refuses to start while another Orca of the same user
# runs anywhere, since it looks for one by its process name rather than by session: tests side
# by side, or a developer's own Orca, would stop each other. Here each test's Orca minds only
# its own session. And Orca's debug file is written a line at a time, so that a test reads each
# utterance as it is spoken rather than once a buffer is full.
import functools
import importlib.machinery
import importlib.util
import sys

orca_program = sys.argv[1]
loader = importlib.machinery.SourceFileLoader("orca_program", orca_program)
program = importlib.util.module_from_spec(importlib.util.spec_from_loader("orca_program", loader))
loader.exec_module(program)
program.otherOrcas = lambda: []
program.open = functools.partial(open, buffering=1)
sys.argv = [orca_program] + sys.argv[2:]
sys.exit(program.main())
