#!/usr/bin/env python3
"""Writes the long seeds of fuzz_script into fuzz/corpus/script: scripts with
one logical line that fills the 64 KiB line buffer or passes it (a statement,
text joined over many physical lines or on one, a choice list, a macro's name
and body), each as small as that allows. The first byte of an input picks the
text mode (its value modulo 4): ' ' gives 0, tab 1, ':' 2 and '#' 3, and each
is harmless as the script's first byte."""
import os

LINE_BUFFER = 65536  # a logical line holds at most 65,535 bytes
OVER = LINE_BUFFER + 256  # a logical line this long is cut
CRLF = b"\r\n"


def sjis(text):
    return text.encode("shift_jis")


def script(first, *middle):
    """The lines between a first line (which sets the mode) and "::END"."""
    return b"".join(line + CRLF for line in (first, *middle, b"::END"))


def statement(length, tail=b""):
    """$s="...": `length` bytes once its blanks are dropped, then `tail` and
    the closing quote."""
    head, close = b'$s = "  ', b'"'
    fill = length - (len(head) - 4)
    body = (sjis("花") + b"ab") * (fill // 4) + b"c" * (fill % 4)
    return head + body + tail + close


def text_rows(total, first=b""):
    """Physical text lines of 100 double-byte characters that join into a
    message of more than `total` bytes."""
    row = sjis("今日は良い天気ですね") * 10
    return [first + row] + [row] * (total // (len(row) + 2))


def seeds():
    yield "statement_at_limit.txt", script(b" ::START", statement(LINE_BUFFER - 2), b"$t = 1 # a comment")
    # Its last character does not fit; the text after it is passed over.
    yield "statement_cut.txt", script(b" ::START", statement(LINE_BUFFER - 2, sjis("花") * 128),
                                      sjis("一行目"), sjis("二行目"))
    # Mode 1: a voice at a line end, a variable and a page end after the cut.
    yield "text_joined.txt", script(b"\t::START", *text_rows(OVER, sjis("[花子]")),
                                    sjis("声") + b"\\cV001", sjis("名前は") + b"\\s$name" + sjis("です") + b"@p",
                                    sjis("次の行"))
    yield "text_one_line.txt", script(b" ::START", sjis("長") * (OVER // 2), sjis("次の行"))
    # Mode 2: text lines stay apart unless a speaker name joins them.
    yield "text_named_mode2.txt", script(b"::START", sjis("別々の行"), sjis("もう一行"), sjis("[太郎]"),
                                         *text_rows(OVER), b"", sjis("[太郎]続き"), sjis("終わり"))
    # Mode 3: blanks, comments and single-byte letters between the choices.
    choices = [b"/" + sjis("はい") * 50] + [b"/ " + sjis("はい") * 50 + b" x1 # a comment"] * (OVER // 201)
    yield "choice_cut.txt", script(b"# mode 3", b"::START", *choices, b"/" + sjis("いいえ") + b"// after it")
    yield "choice_at_limit.txt", script(b"#", b"::START", b"/" + sjis("はい") * ((LINE_BUFFER - 4) // 4) + b"//")
    # The name is taken from a cut line; the macro is defined once per run.
    yield "macro_long_name.txt", script(b' ^macro("' + b"M" * OVER + b'")', b"x", b"^endm", b"::START")
    yield "macro_long_body.txt", script(b'\t^macro("LONGBODY")', *text_rows(OVER), b"^endm",
                                        b"::START", b"LONGBODY")


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "script")
    os.makedirs(out, exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
