"""The week the accessibility tests start from: items on every sheet, one mark on Wednesday's
Salmon. The Healthy Food list sorts to "", "Beans", "Salmon", so Beans is row 1 and Salmon row 2;
the running total is 1234."""


def sheet_file(items, marks=()):
    """A sheet file of 101 rows as a close saves it: the items named from row 1, and "Y" at each
    (column, row) of marks."""
    rows = [[b""] * 8 for _ in range(101)]
    rows[0] = [b"", b"MON", b"TUE", b"WED", b"THU", b"FRI", b"SAT", b"SUN"]
    for row, item in enumerate(items, start=1):
        rows[row][0] = item
    for col, row in marks:
        rows[row][col] = b"Y"
    return b"101\r\n8\r\n" + b"".join(b",".join(r) + b"\r\n" for r in rows)


def stored_week(weekly_totals):
    """The eight files, with the weekly totals given (the bytes of cfig.vtz)."""
    return {
        "hfood.txt": sheet_file([b"Beans", b"Salmon"], [(3, 2)]),
        "indsave.txt": sheet_file([b"Cake"]),
        "EXEsave.txt": sheet_file([b"Running"]),
        "mem1.txt": b"Salmon\r\n\r\nBeans\r\n",
        "mem2.txt": b"Cake\r\n",
        "mem3.txt": b"Running\r\n",
        "tot.cfg": b"1234\r\n",
        "cfig.vtz": weekly_totals,
    }
