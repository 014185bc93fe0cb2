"""Whether a check has failed so far: fixtures that hold a program or a page report on it then."""


def check_failed(request):
    """The root conftest records each phase's report on the test (a conftest is no module to
    import from, so the question is asked here)."""
    return any(getattr(getattr(request.node, f"report_{when}", None), "failed", False)
               for when in ("setup", "call"))
