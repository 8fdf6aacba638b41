"""What a run should show and write, computed independently of the program:
the logistic map in IEEE doubles, (x * r) * (1 - x) in that order, each value
clamped to [0, 1] before it is stored."""


def iterate(start, r, count):
    values = []
    x = start
    for _ in range(count):
        x = min(max(x, 0.0), 1.0)
        values.append(x)
        x = (x * r) * (1.0 - x)
    return values


def title(r, x0, option_flag):
    return "Results for r=%5.3f, x=%5.3f (%c)" % (r, x0, "m" if option_flag else "s")


def points_file(r, x0, count, multiple_runs):
    """The bytes of the points export of a run of `count` values."""
    rows = min(count, 50)
    main = iterate(x0, r, count)
    lines = [title(r, x0, multiple_runs)]
    if multiple_runs:
        plus = iterate(x0 + 0.001, r, count)
        minus = iterate(x0 - 0.001, r, count)
        lines += ["at %2d x =\t%7.5f,\t%7.5f,\t%7.5f" % (i, plus[i], main[i], minus[i])
                  for i in range(rows)]
    else:
        lines += ["%2d: %7.5f" % (i, main[i]) for i in range(rows)]
    return "".join(line + "\r\n" for line in lines).encode("ascii")


def readout(r, x0, column, horz_step, multiple_runs, count=300):
    """The point readout of a click at `column` in a wave plot."""
    step = min(max(column // horz_step, 0), count - 1)
    main = iterate(x0, r, count)
    if multiple_runs:
        plus = iterate(x0 + 0.001, r, count)
        minus = iterate(x0 - 0.001, r, count)
        return "at %d x = %5.3f, %5.3f, %5.3f" % (step, plus[step], main[step], minus[step])
    return "at %d x = %5.3f" % (step, main[step])
