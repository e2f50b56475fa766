"""The words of an input file: numbers written so that corvane reads them, and the line grammar.

A real number read from an input file keeps the word it was written with (``Real``), so that
a model read and written again holds the very words, and so the very doubles, of its file.
A number set in Python is written in its shortest round-trip digits; corvane's reader then
takes it as it takes any word of a file, so the console program and the run in process
analyse the same doubles.
"""

from decimal import Decimal
import math

LINE_WIDTH = 80


class Real(float):
    """A real number of a model with the word that gives it in an input file."""

    def __new__(cls, value, word=None):
        obj = super().__new__(cls, value)
        obj.word = word
        return obj

    def __repr__(self):
        return "Real(%r, %r)" % (float(self), self.word)


def real_word(v):
    """The word of the real number ``v`` in an input file."""
    word = getattr(v, "word", None)
    if word:
        return word
    if isinstance(v, bool) or not isinstance(v, (int, float)):
        raise TypeError("a real number is wanted, not %r" % (v,))
    if isinstance(v, int):
        if abs(v) <= 2147483647:
            return str(v)
        v = float(v)
    if not math.isfinite(v):
        raise ValueError("%r cannot be written in an input file" % (v,))
    text = repr(float(v))
    # The reader takes the digits before the point as one 32-bit integer: a larger number is
    # written with an exponent (1E+10, 1.23456789015E+10).
    if abs(v) >= 1e9 and "e" not in text:
        text = "{:E}".format(Decimal(text).normalize())
    return text


def int_word(v):
    """The word of the whole number ``v``."""
    if isinstance(v, bool) or int(v) != v:
        raise TypeError("a whole number is wanted, not %r" % (v,))
    return str(int(v))


# The line grammar of the reader, on lines of 80 blank-padded columns.

def columns(raw):
    """Columns 1 to 80 of a line, blank-padded, its comment (from the first "!") blanked."""
    line = raw[:LINE_WIDTH].ljust(LINE_WIDTH)
    p = line.find("!")
    if p >= 0:
        line = line[:p] + " " * (LINE_WIDTH - p)
    return line


def word_from(line, start):
    """The first word from 0-based column ``start`` on and the column after it."""
    i = start
    while i < len(line) and line[i] == " ":
        i += 1
    if i >= len(line):
        raise ValueError("a value is missing")
    j = line.find(" ", i)
    if j < 0:
        j = len(line)
    return line[i:j], j


def field_after(line, mark):
    """The first word after the first ``mark`` (from the line's start when it has none)."""
    p = line.find(mark)
    return word_from(line, p + 1 if p >= 0 else 0)


def blank_through(line, end):
    """The line with its columns before ``end`` blanked."""
    return " " * end + line[end:]
