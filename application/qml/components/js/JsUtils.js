.pragma library

// One callable that runs the function whose declared parameter count equals the number of
// arguments given; calls with any other count do nothing and return undefined.
function polymorph() {
    var byArity = {}
    for (var i = 0; i < arguments.length; ++i)
        byArity[arguments[i].length] = arguments[i]
    return function() {
        var body = byArity[arguments.length]
        return body ? body.apply(this, arguments) : undefined
    }
}
