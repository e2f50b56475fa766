"""The exceptions of corvane: a run that stops, and a fatal run-time error."""


class Stopped(Exception):
    """The run stopped: an error in the model, a singular or indefinite stiffness matrix.

    ``str(e)`` and ``e.line`` are the line the console program writes on standard error,
    ``corvane: stopped: <what>, <where>``; ``e.what`` says what is wrong, ``e.where`` where
    (the input line, the element, the equation), empty when the stop names no place.
    """

    def __init__(self, line, what="", where="", variant=None):
        super().__init__(line)
        self.line = line
        self.what = what
        self.where = where
        self.variant = variant  # in Analysis.sweep(): the index of the variant that stopped


class FatalError(Exception):
    """A fatal run-time error (``corvane: fatal: <text>``): memory refused, a failed read.

    ``e.status`` is the exit status the console program would end with, ``e.note`` the
    line of plain words it writes after the fatal line when there is one (else "").
    """

    def __init__(self, line, status=2, note=""):
        super().__init__(line)
        self.line = line
        self.status = status
        self.note = note
