"""The machine and date line every benchmark table starts with. Standard library only."""

import datetime
import os
import platform


def cpu_model():
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or platform.machine()


def machine_line(date=None):
    when = date or datetime.datetime.now().astimezone().isoformat(timespec="seconds")
    return f"machine: {cpu_model()}, {os.cpu_count()} cores; date: {when}"
